/*
 * Runs the application's life from GTK start-up to exit status on the default main context. The
 * application is built before the loop starts; the windows and the setup hook come from an idle
 * callback inside it. The callbacks share one RunState on the stack of run_application(), so none
 * may fire after that function returns. The loop is quit by the last window's destruction, by a
 * start-up failure, or by a signal when no window is open.
 */
#include "webview/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <list>
#include <vector>

#include "app/startup.hpp"
#include "common/glib_ptr.hpp"
#include "webview/main_window.hpp"
#include "webview/web_contexts.hpp"

namespace zirfo::webview {
namespace {

// Members are destroyed in reverse order. web_contexts is built from a reference to the
// application, so application must stay declared before it.
struct RunState {
  std::unique_ptr<app::Application> application;
  WebContexts web_contexts;
  GUniquePtr<GMainLoop> loop{};
  std::vector<GtkWindow*> open_windows{};
  int exit_status = 0;
};

void on_window_destroyed(GtkWidget* window, gpointer data) {
  auto* state = static_cast<RunState*>(data);
  std::erase(state->open_windows, GTK_WINDOW(window));
  if (state->open_windows.empty()) {
    state->exit_status = 0;
    g_main_loop_quit(state->loop.get());
  }
}

gboolean create_windows(gpointer data) {
  auto* state = static_cast<RunState*>(data);
  // Records the failure status and stops the loop; returning G_SOURCE_REMOVE lets callers end the
  // idle callback with the same statement.
  auto fail = [state](const std::string& error) {
    std::cerr << "Failed to setup app: " << error << std::endl;
    state->exit_status = app::kExitStartupFailure;
    g_main_loop_quit(state->loop.get());
    return G_SOURCE_REMOVE;
  };
  for (const auto& entry : state->application->context().config.windows) {
    if (!entry.create) continue;
    auto window = create_window(*state->application, entry, state->web_contexts.for_entry(entry));
    if (!window) return fail(window.error().message);
    // Listed before the handler is connected, so that on_window_destroyed() finds the window to
    // erase.
    state->open_windows.push_back(window->window);
    g_signal_connect(window->window, "destroy", G_CALLBACK(on_window_destroyed), state);
  }
  // Runs after all the configured windows exist, so the hook can rely on them; its failure ends
  // the run like a failed window.
  if (auto setup = state->application->run_setup_hook(); !setup) return fail(setup.error().message);
  return G_SOURCE_REMOVE;
}

// Logout (SIGHUP), Ctrl+C in a terminal (SIGINT) and SIGTERM close every window as the
// window manager's close does, so the engine stores what it holds and the run ends with 0. A
// window still waiting for its page to show has nothing on the screen to close: it goes.
gboolean close_windows_on_signal(gpointer data) {
  auto* state = static_cast<RunState*>(data);
  // With no window there will be no "destroy" signal to quit the loop, so it is quit here.
  if (state->open_windows.empty()) g_main_loop_quit(state->loop.get());
  // Iterates over a copy, because gtk_widget_destroy() runs on_window_destroyed() at once, and
  // that erases from open_windows.
  for (GtkWindow* window : std::vector(state->open_windows)) {
    if (gtk_widget_get_realized(GTK_WIDGET(window))) {
      // Only asks for the close, as a delete event; it has no effect on an unrealized window,
      // hence the other branch.
      gtk_window_close(window);
    } else {
      gtk_widget_destroy(GTK_WIDGET(window));
    }
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_application(app::Builder builder, app::ApplicationContext context) {
  GUniquePtr<GError> error;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, out_ptr(error))) {
    std::cerr << "Failed to initialize gtk backend!: " << (error ? error->message : "no display") << std::endl;
    return app::kExitStartupFailure;
  }

  GMainContext* main_context = g_main_context_default();
  // Fails when another thread owns the default context, in which case this thread could not run
  // the loop.
  if (!g_main_context_acquire(main_context)) return 1;

  auto application = std::move(builder).build(std::move(context));
  if (!application) {
    std::cerr << "error while running the application: " << application.error().message << std::endl;
    g_main_context_release(main_context);
    return app::kExitStartupFailure;
  }

  std::unique_ptr<app::Application> built = std::move(application).value();
  // Taken before built is moved from. Moving the unique_ptr leaves the object where it is, so the
  // reference stays valid inside the RunState.
  const app::Application& running = *built;
  RunState state{std::move(built), WebContexts(running)};
  state.loop.reset(g_main_loop_new(main_context, FALSE));
  // Queued rather than called directly: g_main_loop_quit() in a failing create_windows() takes
  // effect only once the loop is running.
  g_idle_add_full(G_PRIORITY_HIGH, create_windows, &state, nullptr);
  std::vector<guint> signal_sources;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources.push_back(g_unix_signal_add(signal, close_windows_on_signal, &state));
  }
  g_main_loop_run(state.loop.get());
  // The signal handler returns G_SOURCE_CONTINUE, so its sources are still installed and hold a
  // pointer to the local state; they must go before it does.
  for (guint source : signal_sources) g_source_remove(source);
  g_main_context_release(main_context);
  return state.exit_status;
}

}  // namespace zirfo::webview
