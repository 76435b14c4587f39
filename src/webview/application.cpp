#include "webview/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "common/glib_ptr.hpp"
#include "webview/desktop_instance.hpp"
#include "webview/main_window.hpp"
#include "webview/shortcuts_window.hpp"
#include "webview/web_contexts.hpp"
#include "webview/web_view.hpp"
#include "webview/window_reveal.hpp"

namespace zirfo::webview {
namespace {

struct RunState {
  std::unique_ptr<app::Application> application;
  WebContexts web_contexts;
  DesktopInstance desktop;
  std::vector<HostWindow> open_windows{};
  app::HostStart start;
  bool windows_created = false;
  int exit_status = 0;
};

void on_window_destroyed(GtkWidget* window, gpointer data) {
  auto* state = static_cast<RunState*>(data);
  std::erase_if(state->open_windows, [window](const HostWindow& open) { return GTK_WIDGET(open.window) == window; });
}

gboolean create_windows(gpointer data) {
  auto* state = static_cast<RunState*>(data);
  GApplication* desktop = G_APPLICATION(state->desktop.application.get());
  auto fail = [state, desktop](const std::string& error) {
    std::cerr << "Failed to setup app: " << error << std::endl;
    state->exit_status = app::kExitStartupFailure;
    g_application_quit(desktop);
    g_application_release(desktop);
    return G_SOURCE_REMOVE;
  };
  for (const auto& entry : state->application->context().config.windows) {
    if (!entry.create) continue;
    auto window = create_window(*state->application, entry, state->web_contexts.for_entry(entry), state->start);
    if (!window) return fail(window.error().message);
    // The run lasts while a window that joined it is open.
    gtk_window_set_application(window->window, state->desktop.application.get());
    state->open_windows.push_back(*window);
    g_signal_connect(window->window, "destroy", G_CALLBACK(on_window_destroyed), state);
  }
  if (auto setup = state->application->run_setup_hook(); !setup) return fail(setup.error().message);
  g_application_release(desktop);
  return G_SOURCE_REMOVE;
}

// At the start the windows open once the loop runs; at a later start of the program elsewhere,
// which hands over to this one, they come to the front instead.
void on_activate(GApplication* desktop, gpointer data) {
  auto* state = static_cast<RunState*>(data);
  if (!state->windows_created) {
    state->windows_created = true;
    g_application_hold(desktop);  // until the windows have joined
    g_idle_add_full(G_PRIORITY_HIGH, create_windows, state, nullptr);
    return;
  }
  for (const HostWindow& open : state->open_windows) {
    if (ZirfoWebView* view = host_view(open.view)) present_when_shown(view);
  }
}

// Logout (SIGHUP), Ctrl+C in a terminal (SIGINT) and SIGTERM close every window as the
// window manager's close does, so the engine stores what it holds and the run ends with 0. A
// window still waiting for its page to show has nothing on the screen to close: it goes. The
// sheet of keys closes first, as a window under a modal one takes no close request.
gboolean close_windows_on_signal(gpointer data) {
  auto* state = static_cast<RunState*>(data);
  if (state->open_windows.empty()) g_application_quit(G_APPLICATION(state->desktop.application.get()));
  for (const HostWindow& open : std::vector(state->open_windows)) {
    if (ZirfoWebView* view = host_view(open.view)) close_shortcut_sheets(shortcut_sheets_of(view));
    if (gtk_widget_get_realized(GTK_WIDGET(open.window))) {
      gtk_window_close(open.window);
    } else {
      gtk_widget_destroy(GTK_WIDGET(open.window));
    }
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_application(app::Builder builder, app::ApplicationContext context, app::HostStart start) {
  const config::Configuration& config = context.config;
  const std::optional<std::string> application_id =
      config.gtk_application_id ? std::optional(config.identifier) : std::nullopt;
  GUniquePtr<GError> error;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, out_ptr(error))) {
    std::cerr << "Failed to initialize gtk backend!: " << (error ? error->message : "no display") << std::endl;
    return app::kExitStartupFailure;
  }

  GMainContext* main_context = g_main_context_default();
  if (!g_main_context_acquire(main_context)) return 1;

  auto application = std::move(builder).build(std::move(context));
  if (!application) {
    std::cerr << "error while running the application: " << application.error().message << std::endl;
    g_main_context_release(main_context);
    return app::kExitStartupFailure;
  }

  std::unique_ptr<app::Application> built = std::move(application).value();
  const app::Application& running = *built;
  RunState state{std::move(built), WebContexts(running), register_on_desktop(application_id, std::cerr), {}, start};
  g_signal_connect(state.desktop.application.get(), "activate", G_CALLBACK(on_activate), &state);
  std::vector<guint> signal_sources;
  if (!state.desktop.another_runs) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      signal_sources.push_back(g_unix_signal_add(signal, close_windows_on_signal, &state));
    }
  }
  const int status = run_desktop_instance(state.desktop);
  state.web_contexts.say_if_changes_may_be_lost();
  for (guint source : signal_sources) g_source_remove(source);
  g_main_context_release(main_context);
  return state.exit_status != 0 ? state.exit_status : status;
}

}  // namespace zirfo::webview
