// The window description reader on any text, and the semantic-version reader of the package
// information: no input may crash them; a version read strictly writes back as it was read.
//
// Input: a first byte choosing the reader (even: window description, odd: version), then
// the text.

#include <cstdlib>
#include <string_view>

#include "config/semantic_version.hpp"
#include "config/window_description.hpp"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zirfo::config;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    const auto entry = parse_window_description(text);
    if (!entry) require(!entry.error().message.empty());
    return 0;
  }
  const auto version = parse_semantic_version(text);
  if (!version) return 0;
  require(to_string(*version) == text);
  const auto again = parse_semantic_version(to_string(*version));
  require(again && *again == *version);
  return 0;
}
