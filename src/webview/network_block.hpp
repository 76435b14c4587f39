#pragma once

#include <string>

#include "webview/web_view.hpp"

namespace zirfo::webview {

// Has the engine refuse every request of the view's pages outside the host's own schemes
// (app/network_rules.hpp), as soon as the rules are ready. They are compiled once and kept,
// compiled, in `filter_folder`; later starts only load them from there. Rules that can be
// neither loaded nor compiled are said on standard error, and pages then load without them.
void keep_to_own_schemes(ZirfoWebView* view, const std::string& filter_folder);

// Loads the view's page once the rules are in place: at once when they are.
void load_page_within_own_schemes(ZirfoWebView* view);

}  // namespace zirfo::webview
