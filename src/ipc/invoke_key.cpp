/*
 * Makes the launch's invoke key, compares received texts with it and words the line about a
 * mismatch. Only the encoded form is kept, so matching works on text and never decodes what was
 * received.
 */
#include "ipc/invoke_key.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zirfo::ipc {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

std::string z85_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  // Each four bytes, read as a big-endian number, become five base-85 digits, filled from the end
  // because the remainder gives the lowest digit first: 0, 0, 0, 86 becomes "00011". A remainder
  // of one to three bytes would be left out, hence the multiple of four.
  for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
    std::uint32_t value = (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
                          (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
    char group[5];
    for (int i = 4; i >= 0; --i) {
      group[i] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    text.append(group, 5);
  }
  return text;
}

Result<InvokeKey> InvokeKey::generate() {
  std::array<std::uint8_t, kBytes> bytes{};
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
  // goes on from `filled`.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error{std::string("cannot read random bytes for the invoke key: ") + std::strerror(errno)};
    }
    filled += static_cast<std::size_t>(got);
  }
  return from_bytes(bytes);
}

InvokeKey InvokeKey::from_bytes(const std::array<std::uint8_t, kBytes>& bytes) { return InvokeKey(z85_encode(bytes)); }

bool InvokeKey::matches(std::string_view received) const {
  // Every byte of the expected key is compared whatever the received text holds; only the
  // length, which is public, decides early.
  unsigned char difference = received.size() == encoded_.size() ? 0 : 1;
  // Differences are gathered with OR, so a later equal byte cannot clear an earlier mismatch.
  // Positions past the received text compare against NUL.
  for (std::size_t i = 0; i < encoded_.size(); ++i) {
    const char other = i < received.size() ? received[i] : '\0';
    difference |= static_cast<unsigned char>(encoded_[i] ^ other);
  }
  return difference == 0;
}

std::string wrong_key_diagnostic(std::string_view received) {
  std::string line = "zirfo: discarded a command request with a wrong invoke key: \"";
  for (const unsigned char c : received.substr(0, kWrongKeyShownBytes)) {
    if (c == '"' || c == '\\') {
      line += '\\';
      line += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      line += static_cast<char>(c);
    } else {
      // Room for a backslash, x, two hex digits and the closing NUL: a newline becomes \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      line += escaped;
    }
  }
  line += '"';
  if (received.size() > kWrongKeyShownBytes) {
    line += "... (" + std::to_string(received.size()) + " bytes, the first " + std::to_string(kWrongKeyShownBytes) +
            " shown)";
  }
  return line;
}

}  // namespace zirfo::ipc
