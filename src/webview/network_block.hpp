#pragma once

#include <string>

#include "webview/web_view.hpp"

namespace zirfo::webview {

// Loads the view's page once the engine refuses every request of it outside the host's own
// schemes (app/network_rules.hpp). The rules are compiled once and kept, compiled, in
// `filter_folder`; later starts only load them from there. Rules that can be neither loaded
// nor compiled are said on standard error, and the page is loaded without them.
void load_page_within_own_schemes(ZirfoWebView* view, const std::string& filter_folder);

}  // namespace zirfo::webview
