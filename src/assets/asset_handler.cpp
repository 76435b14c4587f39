#include "assets/asset_handler.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <utility>

#include "assets/brotli_decoder.hpp"
#include "assets/mime_type.hpp"
#include "common/engine_address.hpp"
#include "common/glib_ptr.hpp"

namespace zirfo::assets {
namespace {

constexpr std::string_view kIndexDocument = "index.html";
constexpr std::string_view kHtmlSuffix = ".html";
constexpr std::string_view kNotFoundPrefix = "asset not found: ";
constexpr std::string_view kAllowOriginHeader = "Access-Control-Allow-Origin";
constexpr std::string_view kContentTypeHeader = "Content-Type";
constexpr std::string_view kErrorContentType = "text/plain";
constexpr std::string_view kNullOrigin = "null";

// Each decompression streams through windows of this size, in and out.
constexpr std::size_t kBufferSize = 4096;

std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Every "%" followed by two hex digits becomes its byte, an encoded "/" included; any other
// "%" stays as it is. (GLib's g_uri_unescape_bytes() refuses the whole text on one stray "%",
// while the web engine passes such paths through unchanged.)
std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2])) {
      out += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 + g_ascii_xdigit_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The bytes read as UTF-8, each invalid byte replaced by U+FFFD. NUL bytes are valid UTF-8 and
// kept (g_utf8_make_valid() alone would replace them too).
std::string valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t start = 0;;) {
    const std::size_t nul = bytes.find('\0', start);
    const std::string_view piece = bytes.substr(start, nul == std::string_view::npos ? nul : nul - start);
    if (piece.empty() || g_utf8_validate_len(piece.data(), piece.size(), nullptr)) {
      out += piece;
    } else {
      GUniquePtr<char> valid(g_utf8_make_valid(piece.data(), static_cast<gssize>(piece.size())));
      out += valid.get();
    }
    if (nul == std::string_view::npos) return out;
    out += '\0';
    start = nul + 1;
  }
}

const AssetEntry* find_entry(AssetTable table, std::string_view key) {
  const auto entry = std::find_if(table.begin(), table.end(), [&](const AssetEntry& e) { return e.key == key; });
  return entry == table.end() ? nullptr : &*entry;
}

Response error_response(const std::string& message, std::string_view origin) {
  return Response{500,
                  {{std::string(kContentTypeHeader), std::string(kErrorContentType)},
                   {std::string(kAllowOriginHeader), std::string(origin)}},
                  {message.begin(), message.end()}};
}

}  // namespace

std::string request_path(std::string_view url, std::string_view root_url) {
  const std::string_view text = url.substr(0, url.find_first_of("?#"));
  // Only the root itself or a path below it; "zirfo://localhostx/..." names another host.
  std::string_view remainder;
  if (text.starts_with(root_url) && (text.size() == root_url.size() || text[root_url.size()] == '/')) {
    remainder = text.substr(root_url.size());
  }
  if (remainder.ends_with('/')) remainder.remove_suffix(1);
  std::string path = valid_utf8(percent_decoded(remainder));
  if (path.empty()) return std::string(kIndexDocument);
  if (path.starts_with('/')) path.erase(0, 1);
  return path;
}

std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> compressed) {
  const BrotliDecoderPtr decoder = new_brotli_decoder();
  if (!decoder) return std::nullopt;
  std::vector<std::uint8_t> plain;
  std::array<std::uint8_t, kBufferSize> output;
  std::size_t consumed = 0;  // bytes of `compressed` handed to the decoder so far
  const std::uint8_t* next_in = compressed.data();
  std::size_t available_in = 0;
  for (;;) {
    if (available_in == 0) {
      // The table already holds the stream in memory: the input window is a view into it.
      available_in = std::min(kBufferSize, compressed.size() - consumed);
      next_in = compressed.data() + consumed;
      consumed += available_in;
    }
    std::uint8_t* next_out = output.data();
    std::size_t available_out = output.size();
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    plain.insert(plain.end(), output.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // The stored value is exactly one stream: anything after its end is damage.
        if (available_in != 0 || consumed != compressed.size()) return std::nullopt;
        return plain;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == compressed.size()) return std::nullopt;  // cut short
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

Result<FoundAsset> resolve(AssetTable table, std::string_view path) {
  const std::string p(path);
  for (const std::string& candidate : {p, p + ".html", p + "/index.html", std::string(kIndexDocument)}) {
    const std::string key = candidate.starts_with('/') ? candidate : "/" + candidate;
    const AssetEntry* entry = find_entry(table, key);
    if (!entry) continue;
    if (auto plain = decompress(entry->compressed)) return FoundAsset{key, std::move(*plain)};
  }
  return Error{std::string(kNotFoundPrefix) + p};
}

std::string window_origin(std::string_view url) {
  const GUniquePtr<GUri> uri = parse_engine_address(url);
  if (!uri) return std::string(kNullOrigin);
  const std::string_view scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if (scheme == "data" || !host || !*host) return std::string(kNullOrigin);

  std::string origin = std::string(scheme) + "://";
  // GLib hands back an IP literal without its brackets.
  origin +=
      std::string_view(host).find(':') == std::string_view::npos ? std::string(host) : "[" + std::string(host) + "]";
  if (const int port = g_uri_get_port(uri.get()); port != -1) origin += ":" + std::to_string(port);
  return origin;
}

Response handle_request(AssetTable table, std::string_view url, std::string_view origin) {
  const std::string path = request_path(url);
  auto found = resolve(table, path);
  if (!found) return error_response(found.error().message, origin);

  std::vector<std::uint8_t> body;
  if (found->key.ends_with(kHtmlSuffix)) {
    const std::string document = valid_utf8(as_text(found->bytes));
    body.assign(document.begin(), document.end());
  } else {
    body = std::move(found->bytes);
  }
  const std::string_view type = mime_type(path, body);
  return Response{
      200,
      {{std::string(kAllowOriginHeader), std::string(origin)}, {std::string(kContentTypeHeader), std::string(type)}},
      std::move(body)};
}

Result<Response> answer_request(AssetTable table, std::optional<std::string_view> url, std::string_view origin) {
  if (!url) return Error{std::string(kMissingUrlError)};
  return handle_request(table, *url, origin);
}

}  // namespace zirfo::assets
