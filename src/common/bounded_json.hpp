#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Reading JSON that came from outside the host. The reader itself keeps its nesting on a
// stack of its own, but a parsed value is copied, compared and written out by recursion, so
// a text nested a few hundred thousand levels deep would overflow the thread's stack later,
// far from where it came in. Such a text is refused where it is read instead.
namespace zirfo {

// Deeper than anything the host reads (a command call nests three levels, a window
// description two) by far, and shallow enough that every recursion over a value stays within
// a few kilobytes of stack.
inline constexpr int kJsonNestingLimit = 64;

enum class JsonFault { invalid, too_deep };

struct BoundedJson {
  // What `text` holds; when it nests too deep, with every part below the limit left out, so
  // that its outer levels can still be read.
  nlohmann::json value;
  std::optional<JsonFault> fault;
};

// Never throws.
BoundedJson parse_bounded_json(std::string_view text);

// Whether an array or object that the reader starts at `depth` (0 for the outermost value)
// nests deeper than the limit; for a reader's own callback.
constexpr bool nests_too_deep(int depth, nlohmann::json::parse_event_t event) {
  return (event == nlohmann::json::parse_event_t::object_start ||
          event == nlohmann::json::parse_event_t::array_start) &&
         depth >= kJsonNestingLimit;
}

}  // namespace zirfo
