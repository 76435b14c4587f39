#pragma once

// Drives the real host window and its page in WebKitGTK: open it as the host does, wait for
// the page, evaluate script in it, and send real key and mouse events through GTK.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/application.hpp"
#include "common/glib_ptr.hpp"
#include "main_loop.hpp"
#include "webview/main_window.hpp"
#include "webview/web_contexts.hpp"

namespace zirfo::test {

using namespace std::chrono_literals;

// This process's environment with `changes` made, for a process it starts: a value sets a
// variable, an empty optional removes it.
GUniquePtr<char*> environment_with(const std::map<std::string, std::optional<std::string>>& changes);

// Destroys a window of the host and runs the main loop until its view is gone and the window
// is off the screen.
void destroy_and_wait(const webview::HostWindow& window);

// Where a session's page keeps its storage (localStorage, cookies).
enum class Storage {
  // An empty folder of the session's own, so that no test starts from what another one
  // left behind, even when several run in one process.
  kFresh,
  // The user's data folder, as the executable uses it: for tests of what one window or run
  // leaves for the next.
  kUserDataFolder,
};

class HostSession {
 public:
  // Opens the host's main window as the executable does, with its storage where `storage`
  // says, and waits until the page has mounted its content into #root.
  explicit HostSession(Storage storage = Storage::kFresh);
  // The same with an application the test built itself (with a plugin of its own, say).
  explicit HostSession(std::unique_ptr<app::Application> application, Storage storage = Storage::kFresh);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  GtkWindow* window() const { return window_.window; }
  WebKitWebView* view() const { return window_.view; }
  const app::ApplicationContext& context() const { return application_->context(); }
  const app::Application& application() const { return *application_; }

  // The JSON text of an expression's value, computed in the page (JSON.stringify in the
  // page keeps object key order). Fails the test on a script exception or when no answer
  // comes within the timeout.
  std::string eval(const std::string& expression, std::chrono::milliseconds timeout = 20s);
  // Runs statements for their effect.
  void run(const std::string& statements, std::chrono::milliseconds timeout = 20s);
  // The JSON text of an async function body's awaited return value.
  std::string eval_async(const std::string& body, std::chrono::milliseconds timeout = 20s);
  // Polls an expression until it is truthy; false when it is not within the timeout.
  bool wait_for(const std::string& expression, std::chrono::milliseconds timeout = 10s);
  // Waits until the window on the screen shows the page as it is now, for tests that read the
  // screen's pixels; false when the window did not paint within the timeout.
  bool wait_until_on_screen(std::chrono::milliseconds timeout = 10s);

  // Real input, delivered through GTK's event dispatch as the window system would.
  void press_key(guint keyval, GdkModifierType modifiers = GdkModifierType(0));
  void type(const std::string& text);
  void move_pointer(double x, double y);
  void click_at(double x, double y);
  // Clicks the centre of the first element matching a CSS selector.
  void click(const std::string& selector);

  // Reloads the page and waits for it to mount again.
  void reload();
  // Waits until the page has done all that the events so far set going: the next frames, the
  // effects that run after a frame, and the tasks those queue. A change that something sent
  // before would have made has then been made.
  void settle();
  // Destroys the window now, while the application lives on; only the application is left.
  void destroy_window();
  // Waits until the page has loaded and mounted its content, as after a load the host began.
  void wait_for_page();

 private:
  std::unique_ptr<app::Application> application_;
  webview::WebContexts web_contexts_{*application_};
  webview::HostWindow window_{};
  // Where the last pointer event put the pointer in the view, once one was sent.
  std::optional<std::pair<double, double>> pointer_;
  // Sends input events, then waits until the page has counted the given event type.
  void dispatch_and_wait(const std::function<void()>& send, const char* counter);
};

// The host's main window, opened as the executable opens it: it shows itself once its page is
// ready. `adjust` may change the window's settings first. The window goes with this, waited for.
class SelfShownWindow {
 public:
  explicit SelfShownWindow(const std::function<void(config::WindowEntry&)>& adjust = {});
  ~SelfShownWindow();
  SelfShownWindow(const SelfShownWindow&) = delete;
  SelfShownWindow& operator=(const SelfShownWindow&) = delete;

  GtkWindow* window() const { return window_.window; }
  WebKitWebView* view() const { return window_.view; }

 private:
  std::unique_ptr<app::Application> application_;
  webview::WebContexts web_contexts_{*application_};
  webview::HostWindow window_{};
};

// Lets the view go anywhere: a handler of the test's own takes every policy decision before the
// host's view class sees it, to show what holds even without the host's navigation policy.
void allow_every_navigation(WebKitWebView* view);

// The folder each test process uses as HOME and XDG base; made on first use, or the one a
// parent test named for a child run (child_process.hpp).
const std::string& scratch_home();
// Points HOME, the XDG base folders and the shader cache of this process into scratch_home(),
// so that nothing it or its web processes write reaches the user's own folders. Call before
// the toolkit starts.
void use_scratch_home();
// Removes scratch_home(), unless a parent test named it.
void remove_scratch_home();

}  // namespace zirfo::test
