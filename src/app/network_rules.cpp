#include "app/network_rules.hpp"

#include <glib.h>

#include "assets/asset_handler.hpp"
#include "common/glib_ptr.hpp"
#include "ipc/protocol.hpp"

namespace zirfo::app {
namespace {

// The rule format's URL filter is a regular expression of its own, without alternatives:
// one rule for each scheme.
std::string let_through(std::string_view scheme) {
  return R"({"trigger": {"url-filter": "^)" + std::string(scheme) +
         R"(:"}, "action": {"type": "ignore-previous-rules"}})";
}

}  // namespace

const std::string& own_schemes_only_rules() {
  static const std::string rules = R"([{"trigger": {"url-filter": ".*"}, "action": {"type": "block"}}, )" +
                                   let_through(assets::kAppScheme) + ", " + let_through(ipc::kCommandScheme) + "]";
  return rules;
}

const std::string& own_schemes_only_rules_name() {
  static const std::string name = [] {
    GUniquePtr<char> digest(g_compute_checksum_for_string(G_CHECKSUM_SHA256, own_schemes_only_rules().c_str(), -1));
    return "own-schemes-only-" + std::string(digest.get(), 16);
  }();
  return name;
}

}  // namespace zirfo::app
