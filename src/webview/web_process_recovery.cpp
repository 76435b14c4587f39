/*
 * Brings a view's page back when its web process ends or hangs. A class handler turns each end
 * into a reason, and the reload policy in the view's Recovery answers with a step: load the page
 * again, or show a message with a retry button. A process that stays unresponsive too long is
 * terminated by a timer, which leads into that same handler. Timer id, hang flag, policy and
 * message widgets all sit in Recovery and are used from GTK's main loop.
 */
#include "webview/web_process_recovery.hpp"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/recovery_message.hpp"
#include "webview/network_block.hpp"
#include "webview/web_view.hpp"
#include "webview/webkit_ptr.hpp"
#include "webview/window_reveal.hpp"

namespace zirfo::webview {
namespace {

// The engine reports any termination through its API alike, so the flag tells the watch's own from
// others: TERMINATED_BY_API with the flag set gives stopped_answering, without it
// ended_on_request. A reason not listed counts as a crash.
app::PageProcessEnd reason_of(WebKitWebProcessTerminationReason reason, bool ended_unresponsive) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return app::PageProcessEnd::crashed;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return app::PageProcessEnd::exceeded_memory_limit;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return ended_unresponsive ? app::PageProcessEnd::stopped_answering : app::PageProcessEnd::ended_on_request;
  }
  return app::PageProcessEnd::crashed;
}

// Does nothing when no timer runs, as 0 stands for none.
void stop_watch(Recovery& recovery) {
  if (recovery.unresponsive_timeout) g_source_remove(recovery.unresponsive_timeout);
  recovery.unresponsive_timeout = 0;
}

void load_page(ZirfoWebView* view) { load_page_within_own_schemes(view); }

// The user's languages as GLib reads them from the environment, most preferred first.
std::vector<std::string> preferred_languages() {
  std::vector<std::string> languages;
  for (const char* const* name = g_get_language_names(); *name; ++name) languages.emplace_back(*name);
  return languages;
}

// The policy hears of the retry before the load starts, and the view is the visible child again
// before it takes the focus from the button.
void on_try_again(GtkButton*, gpointer data) {
  auto* view = ZIRFO_WEB_VIEW(data);
  recovery_of(view).reloads.retried(app::PageRecovery::Clock::now());
  gtk_stack_set_visible_child(recovery_of(view).pages, GTK_WIDGET(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  load_page(view);
}

GtkWidget* wrapped_label(std::string_view text) {
  // Copied to a string because a string_view need not end in a null character.
  GtkWidget* label = gtk_label_new(std::string(text).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
  gtk_widget_set_margin_start(label, 24);
  gtk_widget_set_margin_end(label, 24);
  return label;
}

// The message in the toolkit's own look (the window itself wears the page's colour).
GtkWidget* new_message(ZirfoWebView* view) {
  const app::RecoveryMessage text = app::recovery_message(preferred_languages());
  GtkWidget* message = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_style_context_add_class(gtk_widget_get_style_context(message), GTK_STYLE_CLASS_BACKGROUND);
  GtkWidget* title = wrapped_label(text.title);
  GUniquePtr<PangoAttrList> emphasis(pango_attr_list_new());
  pango_attr_list_insert(emphasis.get(), pango_attr_weight_new(PANGO_WEIGHT_BOLD));  // the list takes the attribute
  pango_attr_list_insert(emphasis.get(), pango_attr_scale_new(PANGO_SCALE_LARGE));
  gtk_label_set_attributes(GTK_LABEL(title), emphasis.get());
  // Title and button both expand, one aligned to its end and the other to its start, so the spare
  // height goes above and below and the three parts stay together.
  gtk_widget_set_valign(title, GTK_ALIGN_END);
  gtk_widget_set_vexpand(title, TRUE);
  GtkWidget* retry = gtk_button_new_with_label(std::string(text.retry).c_str());
  gtk_style_context_add_class(gtk_widget_get_style_context(retry), GTK_STYLE_CLASS_SUGGESTED_ACTION);
  gtk_widget_set_halign(retry, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(retry, GTK_ALIGN_START);
  gtk_widget_set_vexpand(retry, TRUE);
  g_signal_connect_object(retry, "clicked", G_CALLBACK(on_try_again), view, GConnectFlags(0));
  for (GtkWidget* part : {title, wrapped_label(text.explanation), retry}) {
    gtk_container_add(GTK_CONTAINER(message), part);
  }
  // A stack switches only to a child that is itself visible.
  gtk_widget_show_all(message);
  return message;
}

// The view moves into a stack beside the message the first time, and the stack takes the
// view's place in what held it.
void show_message(ZirfoWebView* view) {
  Recovery& recovery = recovery_of(view);
  // Built once: later ends reuse the stack and the message, and just switch between its children.
  if (!recovery.pages) {
    GtkWidget* holder = gtk_widget_get_parent(GTK_WIDGET(view));
    const auto kept = GRefPtr<GtkWidget>::ref(GTK_WIDGET(view));  // while it has no parent
    gtk_container_remove(GTK_CONTAINER(holder), GTK_WIDGET(view));
    recovery.pages = GTK_STACK(gtk_stack_new());
    gtk_container_add(GTK_CONTAINER(recovery.pages), GTK_WIDGET(view));
    recovery.message = new_message(view);
    gtk_container_add(GTK_CONTAINER(recovery.pages), recovery.message);
    gtk_container_add(GTK_CONTAINER(holder), GTK_WIDGET(recovery.pages));
    gtk_widget_show(GTK_WIDGET(recovery.pages));
  }
  gtk_stack_set_visible_child(recovery.pages, recovery.message);
  show_window(view);  // a page that ended before its first report never showed its window
  gtk_widget_child_focus(recovery.message, GTK_DIR_TAB_FORWARD);  // the button
}

}  // namespace

void show_recovery_message(ZirfoWebView* view) { show_message(view); }

namespace {

void on_web_process_terminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason reason) {
  // A view on its way out has no page to bring back.
  if (gtk_widget_in_destruction(GTK_WIDGET(web_view))) return;
  auto* view = ZIRFO_WEB_VIEW(web_view);
  Recovery& recovery = recovery_of(view);
  // A timer left running would terminate the process of the reloaded page.
  stop_watch(recovery);
  // Read and cleared together, so the flag explains one end only.
  const bool ended_unresponsive = std::exchange(recovery.ending_unresponsive, false);
  const auto decision =
      recovery.reloads.process_ended(reason_of(reason, ended_unresponsive), app::PageRecovery::Clock::now());
  std::cerr << decision.report << std::endl;
  if (decision.step == app::PageRecovery::Step::reload) {
    load_page(view);
  } else {
    show_message(view);
  }
}

gboolean on_unresponsive_too_long(gpointer data) {
  auto* view = ZIRFO_WEB_VIEW(data);
  // The source goes when this returns, so its id is cleared first and stop_watch never removes it
  // a second time.
  recovery_of(view).unresponsive_timeout = 0;
  // Set before the call, since the termination handler reads it.
  recovery_of(view).ending_unresponsive = true;
  webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(view));
  return G_SOURCE_REMOVE;
}

void on_responsiveness_changed(WebKitWebView* web_view, GParamSpec*, gpointer) {
  Recovery& recovery = recovery_of(ZIRFO_WEB_VIEW(web_view));
  if (webkit_web_view_get_is_web_process_responsive(web_view)) {
    // An answer within the limit calls the termination off.
    stop_watch(recovery);
  } else if (!recovery.unresponsive_timeout) {
    // Started only when none is running, so a repeated notification does not extend the limit. The
    // timer holds no reference to the view.
    recovery.unresponsive_timeout =
        g_timeout_add_seconds(app::kUnresponsiveLimit.count(), on_unresponsive_too_long, web_view);
  }
}

}  // namespace

void recover_view_class(WebKitWebViewClass* view_class) {
  view_class->web_process_terminated = on_web_process_terminated;
}

void watch_responsiveness(ZirfoWebView* view) {
  g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(on_responsiveness_changed), nullptr);
}

// Must run before the view is gone, as a pending timer would call back with its pointer. The
// widgets are only forgotten here, since their containers own them.
void stop_recovering(Recovery& recovery) {
  stop_watch(recovery);
  recovery.pages = nullptr;
  recovery.message = nullptr;
}

}  // namespace zirfo::webview
