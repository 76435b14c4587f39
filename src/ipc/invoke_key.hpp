#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zirfo::ipc {

// The token every command of this launch must carry: 16 random bytes, Z85-encoded.
// It is built into the bridge script and never printed, logged or stored.
class InvokeKey {
 public:
  static constexpr std::size_t kBytes = 16;

  // Fresh bytes from the operating system's random source.
  static Result<InvokeKey> generate();
  static InvokeKey from_bytes(const std::array<std::uint8_t, kBytes>& bytes);

  // Compares in time that does not depend on where the texts differ.
  bool matches(std::string_view received) const;
  // The encoded key, for building the command transport script and nothing else.
  const std::string& script_text() const { return encoded_; }

 private:
  explicit InvokeKey(std::string encoded) : encoded_(std::move(encoded)) {}
  std::string encoded_;
};

// ZeroMQ Base-85 (Z85) of bytes whose count is a multiple of four.
std::string z85_encode(std::span<const std::uint8_t> bytes);

// How many bytes of a wrong key the diagnostic line shows: three times a real key's length
// shows any mistyped or stale key whole, while a page that sends keys of megabytes cannot
// fill standard error with them.
inline constexpr std::size_t kWrongKeyShownBytes = 64;

// The diagnostic line for a request with a wrong key: names the received key only, with
// every byte outside printable ASCII escaped so the line stays one line; a key longer than
// kWrongKeyShownBytes is shown by its start and its length.
std::string wrong_key_diagnostic(std::string_view received);

}  // namespace zirfo::ipc
