// Request URLs, as the web engine hands them to the application scheme, through the asset
// handler; and arbitrary bytes as a stored Brotli stream through the lookup with fallback.

#include <brotli/encode.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <glib.h>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "assets/asset_handler.hpp"
#include "assets/asset_table.hpp"
#include "assets/brotli_decoder.hpp"

namespace {

using namespace zirfo;

void require(bool condition) {
  if (!condition) std::abort();
}

// The plain bytes of a table entry, decoded independently of the handler: all of the input
// in one call, into one buffer. Nothing when the stream is damaged, is followed by stray bytes
// or would decode to more than the cap (the caller then skips the comparison).
struct Reference {
  bool valid = false;
  bool over_cap = false;
  std::vector<std::uint8_t> plain;
};

Reference reference_decode(std::span<const std::uint8_t> compressed) {
  constexpr std::size_t kCap = 1 << 16;
  Reference reference;
  std::vector<std::uint8_t> out(kCap);
  std::size_t available_in = compressed.size();
  const std::uint8_t* next_in = compressed.data();
  std::size_t available_out = out.size();
  std::uint8_t* next_out = out.data();
  const assets::BrotliDecoderPtr decoder = assets::new_brotli_decoder();
  const BrotliDecoderResult result =
      BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
  reference.over_cap = result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  reference.valid = result == BROTLI_DECODER_RESULT_SUCCESS && available_in == 0;
  out.resize(kCap - available_out);
  reference.plain = std::move(out);
  return reference;
}

// Valid UTF-8, NUL bytes allowed (GLib's validator stops at them).
bool is_utf8(std::string_view text) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t nul = std::min(text.find('\0', start), text.size());
    if (!g_utf8_validate_len(text.data() + start, nul - start, nullptr)) return false;
    start = nul + 1;
  }
  return true;
}

// The embedded table's keys, each holding a short stand-in: the lookup, fallback and type
// choice see the same table, without decompressing the whole page script on every input.
assets::AssetTable stand_in_table() {
  static const auto table = [] {
    std::vector<std::vector<std::uint8_t>> streams;
    std::vector<assets::AssetEntry> entries;
    for (const auto& entry : assets::embedded_assets()) {
      const std::string plain = entry.key.ends_with(".html") ? "<!doctype html><title>stand-in</title>"
                                                             : "stand-in for " + std::string(entry.key);
      std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(plain.size()));
      std::size_t size = stream.size();
      require(BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                                    reinterpret_cast<const std::uint8_t*>(plain.data()), &size, stream.data()));
      stream.resize(size);
      streams.push_back(std::move(stream));
    }
    std::size_t i = 0;
    for (const auto& entry : assets::embedded_assets()) entries.push_back({entry.key, streams[i++]});
    return std::pair{std::move(streams), std::move(entries)};
  }();
  return table.second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string url = input.ConsumeRandomLengthString(4096);
  const std::vector<std::uint8_t> stream = input.ConsumeRemainingBytes<std::uint8_t>();

  // The table: every URL gets an answer from it, 200 with a page file or 500 with a text.
  const std::string origin = assets::window_origin(url);
  require(origin == "null" || origin.find("://") != std::string::npos);
  const std::string path = assets::request_path(url);
  require(is_utf8(path));
  const Response response = assets::handle_request(stand_in_table(), url, origin);
  require(response.status == 200 || response.status == 500);
  require(response.header("Access-Control-Allow-Origin") == origin);
  require(response.header("Content-Type").has_value());
  // The index document is always there and decompresses, so nothing is ever missing.
  require(response.status == 200);

  // A table whose index entry holds the fuzzed stream: the handler's streaming decoder must
  // agree with a one-call decode, and a damaged entry must count as absent.
  const Reference reference = reference_decode(stream);
  if (reference.over_cap) return 0;
  const std::array<assets::AssetEntry, 1> table{{{"/index.html", stream}}};
  const auto decoded = assets::decompress(stream);
  require(decoded.has_value() == reference.valid);
  if (decoded) require(*decoded == reference.plain);
  const auto found = assets::resolve(table, path);
  require(found.ok() == reference.valid);
  if (!found.ok()) require(found.error().message == "asset not found: " + path);
  return 0;
}
