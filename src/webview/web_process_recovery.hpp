#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/page_recovery.hpp"

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// What brings the page back once its web process has ended.
struct Recovery {
  app::PageRecovery reloads{};
  guint unresponsive_timeout = 0;    // runs while the engine finds the process unresponsive
  bool ending_unresponsive = false;  // the host has asked the engine to end the process
  // The view and the message beside it, made the first time the message shows; the window
  // owns both.
  GtkStack* pages = nullptr;
  GtkWidget* message = nullptr;
};

// Gives the host view class its handler for a page whose web process ended: it writes one line
// naming the reason on standard error and loads the page again or, once the page keeps ending
// (app::PageRecovery), shows a message in the user's language in place of the view, whose
// button loads it again.
void recover_view_class(WebKitWebViewClass* view_class);

// Shows that message at once, without loading the page: the host starts with it when the page
// kept taking it down (app/host_supervisor.hpp).
void show_recovery_message(ZirfoWebView* view);

// Ends the view's web process, which brings its page back as above, once the engine has found
// it unresponsive for app::kUnresponsiveLimit.
void watch_responsiveness(ZirfoWebView* view);

// Stops the watch: the view is going.
void stop_recovering(Recovery& recovery);

}  // namespace zirfo::webview
