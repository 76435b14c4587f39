#include "harness.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "assets/asset_table.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {
namespace {

struct ScriptOutcome {
  std::optional<std::string> value;
  std::string error;
  bool done = false;
};

// The engine's callback may come after the caller has stopped waiting for it, so the caller
// and the callback share the outcome; the callback owns one reference, passed as its data.
using SharedOutcome = std::shared_ptr<ScriptOutcome>;

void collect_outcome(GObject* source, GAsyncResult* result, gpointer data, bool is_call) {
  const std::unique_ptr<SharedOutcome> reference(static_cast<SharedOutcome*>(data));
  ScriptOutcome* outcome = reference->get();
  GUniquePtr<GError> error;
  auto value = GRefPtr<JSCValue>::adopt(
      is_call ? webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, out_ptr(error))
              : webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, out_ptr(error)));
  if (error) {
    outcome->error = error->message;
  } else if (jsc_value_is_string(value.get())) {
    outcome->value = GUniquePtr<char>(jsc_value_to_string(value.get())).get();
  } else {
    outcome->value = "undefined";
  }
  outcome->done = true;
}

// Waits for the engine's answer and returns it, or "" with a test failure.
std::string await_outcome(const SharedOutcome& outcome, const std::string& script,
                          std::chrono::milliseconds timeout = 20s) {
  pump_until([&] { return outcome->done; }, timeout);
  EXPECT_TRUE(outcome->value.has_value()) << "script failed: " << script << ": " << outcome->error;
  return outcome->value.value_or("");
}

GdkDevice* keyboard() { return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())); }
GdkDevice* pointer() { return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())); }

// The GdkWindow that receives the web view's input.
GdkWindow* view_window(WebKitWebView* view) { return gtk_widget_get_window(GTK_WIDGET(view)); }

// The engine queues input and handles it in order in the web process, while script
// evaluation goes straight there; so after sending an event the harness waits until the
// page has seen it, or a later evaluation could read the state from before the event.
constexpr const char* kInputCounterScript = R"(
  if (!window.__harnessInput) {
    window.__harnessInput = { keyup: 0, mouseup: 0, mousemove: 0 };
    for (const type of Object.keys(window.__harnessInput)) {
      window.addEventListener(type, () => window.__harnessInput[type]++, true);
    }
  })";

// A new, empty folder under the test's home.
std::string fresh_storage_folder() {
  std::string folder = scratch_home() + "/storage-XXXXXX";
  if (!g_mkdtemp(folder.data())) throw std::runtime_error("could not make a storage folder under " + scratch_home());
  return folder;
}

// The application as the executable builds it, from the page it carries.
std::unique_ptr<app::Application> embedded_application() {
  return app::default_builder().build(app::build_application_context(assets::embedded_assets()).value()).value();
}

}  // namespace

HostSession::HostSession(Storage storage) : HostSession(embedded_application(), storage) {}

HostSession::HostSession(std::unique_ptr<app::Application> application, Storage storage)
    : application_(std::move(application)) {
  config::WindowEntry entry = context().config.windows.front();
  if (storage == Storage::kFresh) entry.data_directory = fresh_storage_folder();
  auto window = webview::create_window(*application_, entry, web_contexts_.for_entry(entry));
  if (!window) throw std::runtime_error(window.error().message);
  window_ = *window;
  gtk_window_present(window_.window);
  wait_for_page();
}

HostSession::~HostSession() {
  if (window_.window) destroy_and_wait(window_);
}

void HostSession::destroy_window() {
  gtk_widget_destroy(GTK_WIDGET(window_.window));
  window_ = {};
}

SelfShownWindow::SelfShownWindow(const std::function<void(config::WindowEntry&)>& adjust)
    : application_(embedded_application()) {
  config::WindowEntry entry = application_->context().config.windows.front();
  if (adjust) adjust(entry);
  auto window = webview::create_window(*application_, entry, web_contexts_.for_entry(entry));
  if (!window) throw std::runtime_error(window.error().message);
  window_ = *window;
}

SelfShownWindow::~SelfShownWindow() { destroy_and_wait(window_); }

void destroy_and_wait(const webview::HostWindow& window) {
  GWeakRef view;
  g_weak_ref_init(&view, window.view);
  gtk_widget_destroy(GTK_WIDGET(window.window));
  EXPECT_TRUE(pump_until([&] { return !GRefPtr<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(&view))); }))
      << "the view outlived its window";
  g_weak_ref_clear(&view);
  // And the window is off the screen: the X server has done all it was asked.
  gdk_display_sync(gdk_display_get_default());
}

void HostSession::wait_for_page() {
  // The first load of a process begins only once the content rules are there.
  const bool loaded = pump_until(
      [this] { return webkit_web_view_get_uri(window_.view) && !webkit_web_view_is_loading(window_.view); }, 20s);
  ASSERT_TRUE(loaded) << "the page did not finish loading";
  ASSERT_TRUE(wait_for("document.getElementById('root') && document.getElementById('root').childElementCount > 0", 20s))
      << "the page script did not mount";
  // The window's own calls come first: a test sees only the calls it makes.
  ASSERT_EQ(eval_async("await window.__ZIRFO_BRIDGE__.pageReported; return true;"), "true")
      << "the page's look never reached the window";
  run(kInputCounterScript);
  gtk_widget_grab_focus(GTK_WIDGET(window_.view));
}

void HostSession::dispatch_and_wait(const std::function<void()>& send, const char* counter) {
  const std::string count = "window.__harnessInput ? window.__harnessInput." + std::string(counter) + " : -1";
  const std::string before = eval(count);
  send();
  EXPECT_TRUE(wait_for("String(" + count + ") !== '" + before + "'")) << "the page saw no " << counter;
}

std::string HostSession::eval(const std::string& expression, std::chrono::milliseconds timeout) {
  const auto outcome = std::make_shared<ScriptOutcome>();
  const std::string script = "JSON.stringify((() => (" + expression + "))()) ?? 'undefined'";
  webkit_web_view_evaluate_javascript(
      window_.view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* s, GAsyncResult* r, gpointer d) { collect_outcome(s, r, d, false); }, new SharedOutcome(outcome));
  return await_outcome(outcome, expression, timeout);
}

void HostSession::run(const std::string& statements, std::chrono::milliseconds timeout) {
  eval("(() => { " + statements + "; return null; })()", timeout);
}

std::string HostSession::eval_async(const std::string& body, std::chrono::milliseconds timeout) {
  const auto outcome = std::make_shared<ScriptOutcome>();
  const std::string function_body =
      "const value = await (async () => { " + body + " })(); return JSON.stringify(value) ?? 'undefined';";
  webkit_web_view_call_async_javascript_function(
      window_.view, function_body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* s, GAsyncResult* r, gpointer d) { collect_outcome(s, r, d, true); }, new SharedOutcome(outcome));
  return await_outcome(outcome, body, timeout);
}

bool HostSession::wait_for(const std::string& expression, std::chrono::milliseconds timeout) {
  // The page looks again after each task of its own, so its frames and the host go on
  // meanwhile, and answers once it holds or the time is up.
  const std::string body = "const until = performance.now() + " + std::to_string(timeout.count()) +
                           ";"
                           "while (!(" +
                           expression +
                           ")) {"
                           "  if (performance.now() > until) return false;"
                           "  await new Promise((next) => setTimeout(next));"
                           "}"
                           "return true;";
  // The page answers by its own deadline; the host waits a while longer for that answer.
  return eval_async(body, timeout + 10s) == "true";
}

void HostSession::settle() {
  eval_async(
      "await new Promise((settled) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(settled))));"
      "return null;");
}

bool HostSession::wait_until_on_screen(std::chrono::milliseconds timeout) {
  // The engine sends the host each frame it draws before it runs the next frame's callbacks,
  // and the answer to this script comes after those: once it arrives, the frame that shows the
  // page as it is now has reached the view.
  eval_async("await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))); return null;");
  // Then the window paints the view once more, and the X server has done all it was asked.
  bool painted = false;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_.window));
  const gulong handler =
      g_signal_connect(clock, "after-paint",
                       G_CALLBACK(+[](GdkFrameClock*, gpointer done) { *static_cast<bool*>(done) = true; }), &painted);
  gtk_widget_queue_draw(GTK_WIDGET(window_.view));
  const bool shown = pump_until([&] { return painted; }, timeout);
  g_signal_handler_disconnect(clock, handler);
  gdk_display_sync(gdk_display_get_default());
  return shown;
}

void HostSession::press_key(guint keyval, GdkModifierType modifiers) {
  GUniquePtr<GdkKeymapKey> keys;
  gint key_count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, out_ptr(keys),
                                    &key_count);
  guint16 keycode = key_count > 0 ? keys.get()[0].keycode : 0;
  guint8 group = key_count > 0 ? keys.get()[0].group : 0;
  if (key_count > 0 && keys.get()[0].level == 1) modifiers = GdkModifierType(modifiers | GDK_SHIFT_MASK);

  dispatch_and_wait(
      [&] {
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
          const GUniquePtr<GdkEvent> owned(gdk_event_new(type));
          GdkEvent* event = owned.get();
          event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window_.window))));
          event->key.send_event = FALSE;
          event->key.time = GDK_CURRENT_TIME;
          event->key.state = modifiers;
          event->key.keyval = keyval;
          event->key.hardware_keycode = keycode;
          event->key.group = group;
          gdk_event_set_device(event, keyboard());
          gtk_main_do_event(event);
        }
      },
      "keyup");
}

void HostSession::type(const std::string& text) {
  const char* cursor = text.c_str();
  while (*cursor) {
    press_key(gdk_unicode_to_keyval(g_utf8_get_char(cursor)));
    cursor = g_utf8_next_char(cursor);
  }
}

void HostSession::move_pointer(double x, double y) {
  // A move to where the pointer already is produces no event in the page: nothing to send.
  if (pointer_ == std::pair{x, y}) return;
  pointer_ = {x, y};
  dispatch_and_wait(
      [&] {
        const GUniquePtr<GdkEvent> owned(gdk_event_new(GDK_MOTION_NOTIFY));
        GdkEvent* event = owned.get();
        event->motion.window = GDK_WINDOW(g_object_ref(view_window(window_.view)));
        event->motion.time = GDK_CURRENT_TIME;
        event->motion.x = x;
        event->motion.y = y;
        gdk_event_set_device(event, pointer());
        gtk_main_do_event(event);
      },
      "mousemove");
}

void HostSession::click_at(double x, double y) {
  move_pointer(x, y);
  dispatch_and_wait(
      [&] {
        for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
          const GUniquePtr<GdkEvent> owned(gdk_event_new(type));
          GdkEvent* event = owned.get();
          event->button.window = GDK_WINDOW(g_object_ref(view_window(window_.view)));
          event->button.time = GDK_CURRENT_TIME;
          event->button.x = x;
          event->button.y = y;
          event->button.button = 1;
          event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
          gdk_event_set_device(event, pointer());
          gtk_main_do_event(event);
        }
      },
      "mouseup");
}

void HostSession::click(const std::string& selector) {
  const std::string rect =
      eval("(() => { const r = document.querySelector(" + std::string("`") + selector +
           "`).getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()");
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(rect.c_str(), "[%lf,%lf]", &x, &y), 2) << "no element for " << selector << ": " << rect;
  click_at(x, y);
}

void HostSession::reload() {
  run("document.getElementById('root').innerHTML = ''");
  webkit_web_view_reload(window_.view);
  wait_for_page();
}

void allow_every_navigation(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType, gpointer) {
                     webkit_policy_decision_use(decision);
                     return TRUE;
                   }),
                   nullptr);
}

GUniquePtr<char*> environment_with(const std::map<std::string, std::optional<std::string>>& changes) {
  GUniquePtr<char*> environment(g_get_environ());  // transfer full
  for (const auto& [name, value] : changes) {
    // Both calls take the vector and hand back the changed one.
    environment.reset(value ? g_environ_setenv(environment.release(), name.c_str(), value->c_str(), TRUE)
                            : g_environ_unsetenv(environment.release(), name.c_str()));
  }
  return environment;
}

}  // namespace zirfo::test
