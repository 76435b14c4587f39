// The invoke key: Z85 encoding of arbitrary bytes, the key check against any received text,
// and the diagnostic line for a wrong key.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/invoke_key.hpp"

namespace {

using namespace zirfo;

constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
constexpr std::string_view kDiagnosticPrefix = "zirfo: discarded a command request with a wrong invoke key: \"";

void require(bool condition) {
  if (!condition) std::abort();
}

// Z85 decoding, written from the format's definition, to check the encoder against.
std::optional<std::vector<std::uint8_t>> z85_decode(std::string_view text) {
  if (text.size() % 5 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t offset = 0; offset < text.size(); offset += 5) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 5; ++i) {
      const auto digit = kAlphabet.find(text[offset + i]);
      if (digit == std::string_view::npos) return std::nullopt;
      value = value * 85 + digit;
    }
    if (value > UINT32_MAX) return std::nullopt;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  return bytes;
}

// The received text, read back from the diagnostic line.
std::optional<std::string> unescape(std::string_view quoted) {
  std::string text;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '"') return std::nullopt;  // every quote of the received text is escaped
    if (quoted[i] != '\\') {
      text += quoted[i];
      continue;
    }
    if (i + 1 >= quoted.size()) return std::nullopt;
    const char next = quoted[++i];
    if (next == '"' || next == '\\') {
      text += next;
    } else if (next == 'x' && i + 2 < quoted.size()) {
      text += static_cast<char>(std::stoi(std::string(quoted.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Encoding: five characters of the alphabet for every four bytes, and back again.
  const std::span<const std::uint8_t> whole(data, size - size % 4);
  const std::string encoded = ipc::z85_encode(whole);
  require(encoded.size() == whole.size() / 4 * 5);
  require(encoded.find_first_not_of(kAlphabet) == std::string::npos);
  const auto decoded = z85_decode(encoded);
  require(decoded && std::equal(decoded->begin(), decoded->end(), whole.begin(), whole.end()));

  // The key check: a key from the first 16 bytes, any text received against it.
  std::array<std::uint8_t, ipc::InvokeKey::kBytes> key_bytes{};
  std::memcpy(key_bytes.data(), data, std::min(size, key_bytes.size()));
  const auto key = ipc::InvokeKey::from_bytes(key_bytes);
  require(key.script_text().size() == 20);
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  require(key.matches(received) == (received == key.script_text()));
  require(key.matches(key.script_text()));

  // The diagnostic: one line of printable ASCII that gives back exactly the start of what was
  // received, and the length of a longer key.
  const std::string line = ipc::wrong_key_diagnostic(received);
  const std::string_view shown = received.substr(0, ipc::kWrongKeyShownBytes);
  const std::string length = received.size() > shown.size()
                                 ? "... (" + std::to_string(received.size()) + " bytes, the first " +
                                       std::to_string(ipc::kWrongKeyShownBytes) + " shown)"
                                 : "";
  require(line.starts_with(kDiagnosticPrefix) && line.ends_with("\"" + length));
  for (const unsigned char c : line) require(c >= 0x20 && c < 0x7f);
  const auto recovered = unescape(std::string_view(line).substr(
      kDiagnosticPrefix.size(), line.size() - kDiagnosticPrefix.size() - 1 - length.size()));
  require(recovered && *recovered == shown);
  return 0;
}
