#include "common/bounded_json.hpp"

namespace zirfo {

BoundedJson parse_bounded_json(std::string_view text) {
  bool too_deep = false;
  // A value that nests too deep is dropped as it is read, so nothing deep is ever built.
  const nlohmann::json::parser_callback_t bound = [&too_deep](int depth, nlohmann::json::parse_event_t event,
                                                              nlohmann::json&) {
    if (!nests_too_deep(depth, event)) return true;
    too_deep = true;
    return false;
  };
  nlohmann::json parsed = nlohmann::json::parse(text, bound, false);
  if (parsed.is_discarded()) return {std::move(parsed), JsonFault::invalid};
  if (too_deep) return {std::move(parsed), JsonFault::too_deep};
  return {std::move(parsed), std::nullopt};
}

}  // namespace zirfo
