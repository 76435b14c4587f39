#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/application.hpp"
#include "app/host_supervisor.hpp"
#include "common/result.hpp"

namespace zirfo::webview {

// A window of the host with its web view; both are owned by GTK (the window's
// destruction releases the view).
struct HostWindow {
  GtkWindow* window;
  WebKitWebView* view;
};

// Creates the window for one entry of the configuration with its web view in `web_context`
// (WebContexts::for_entry), installs the page bridge and loads the entry's page, kept to the
// host's own schemes; or shows the message that offers to load it, where the page kept taking
// the host down. The application must outlive the window.
Result<HostWindow> create_window(const app::Application& application, const config::WindowEntry& entry,
                                 WebKitWebContext* web_context, app::HostStart start = app::HostStart::page);

}  // namespace zirfo::webview
