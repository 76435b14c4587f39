// The window only ever shows the application's page: navigations to other origins are
// refused whoever starts them, new-window requests make no window, downloads are cancelled
// before they write anything, and same-origin loads go on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {
namespace {

// Every navigation the engine asks the host about, seen before the host's own handler.
class PolicyRequests {
 public:
  // WebKitGTK registers its signals when the web view class is first set up, so the lookup needs a
  // view to exist already: build a HostSession before this object.
  PolicyRequests() : signal_(g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW)) {
    // An emission hook runs ahead of connected handlers, so a request is noted even when the
    // host's handler then ends the emission.
    hook_ = g_signal_add_emission_hook(signal_, 0, note, this, nullptr);
  }
  // The hook holds a bare pointer to this object; left installed, the next navigation would write
  // into a destroyed vector.
  ~PolicyRequests() { g_signal_remove_emission_hook(signal_, hook_); }

  bool asked_for(const std::string& uri) const { return std::find(uris_.begin(), uris_.end(), uri) != uris_.end(); }

 private:
  static gboolean note(GSignalInvocationHint*, guint, const GValue* values, gpointer self) {
    // values[0] is the view and values[1] the decision. Requests for a new window carry the same
    // decision class as navigations, so both are noted, while response decisions are skipped.
    auto* decision = WEBKIT_POLICY_DECISION(g_value_get_object(&values[1]));
    if (WEBKIT_IS_NAVIGATION_POLICY_DECISION(decision)) {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      static_cast<PolicyRequests*>(self)->uris_.push_back(
          webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    }
    // A hook that returns FALSE is removed after its first call.
    return TRUE;
  }
  guint signal_;
  gulong hook_;
  std::vector<std::string> uris_;
};

TEST(Navigation, OtherOriginsAreRefusedWhoeverAsksAndNoWindowIsMade) {
  HostSession host;
  // The typed "2" marks this document: a page that had been replaced or reloaded would not show it
  // in the checks below.
  calculator_page::type_into(host, 'a', "2");
  int windows_created = 0;
  g_signal_connect(host.view(), "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer count) {
                     ++*static_cast<int*>(count);
                     return static_cast<GtkWidget*>(nullptr);
                   }),
                   &windows_created);
  const std::string page = webkit_web_view_get_uri(host.view());

  const struct {
    const char* how;
    std::string target;
    std::string script;  // starts the navigation to `target`
  } attempts[] = {
      {"script", "https://brelto.ch/", "location.href = 'https://brelto.ch/'"},
      {"script", "http://localhost/", "location.assign('http://localhost/')"},
      {"form", "https://brelto.ch/?q=1",
       "const f = document.createElement('form'); f.action = 'https://brelto.ch/'; f.method = 'get';"
       "f.innerHTML = '<input name=q value=1>'; document.body.append(f); f.submit()"},
      {"data document", "data:text/html,<p>data", "location.href = 'data:text/html,<p>data'"},
  };
  for (const auto& attempt : attempts) {
    SCOPED_TRACE(attempt.how + std::string(": ") + attempt.target);
    PolicyRequests requests;
    host.run(attempt.script);
    // Waiting for the request comes first, because the checks after it would also pass if the
    // navigation had not begun yet.
    ASSERT_TRUE(pump_until([&] { return requests.asked_for(attempt.target); }));
    // The refusal is given inside the request, so the page is still the same document.
    EXPECT_EQ(webkit_web_view_get_uri(host.view()), page);
    EXPECT_FALSE(webkit_web_view_is_loading(host.view()));
    EXPECT_EQ(calculator_page::values(host), R"(["2","","",""])");
  }

  // A link clicked with the real pointer, with the middle button too (a new window).
  host.run(
      "const a = document.createElement('a'); a.id = 'away'; a.href = 'https://brelto.ch/link';"
      "a.textContent = 'away'; a.style = 'position:fixed;left:0;top:0;padding:20px'; document.body.append(a)");
  for (const guint button : {1u, 2u}) {
    // Both buttons ask for the same address, so each round needs an empty record; otherwise the
    // left click's request would satisfy the wait for the middle click.
    PolicyRequests requests;
    host.move_pointer(10, 10);
    GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(host.view()));
    // The engine makes a click out of a press followed by a release, so both are sent, at (10,
    // 10), inside the link's 20px padding.
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      const GUniquePtr<GdkEvent> owned(gdk_event_new(type));
      GdkEvent* event = owned.get();
      // Freeing a GdkEvent drops a reference on its window, so the event is given one of its own.
      event->button.window = GDK_WINDOW(g_object_ref(target));
      event->button.time = GDK_CURRENT_TIME;
      event->button.x = event->button.y = 10;
      event->button.button = button;
      // gdk_event_new leaves the device unset, and GTK goes by it when it looks for grabs.
      gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_main_do_event(event);
    }
    ASSERT_TRUE(pump_until([&] { return requests.asked_for("https://brelto.ch/link"); })) << "button " << button;
    EXPECT_EQ(webkit_web_view_get_uri(host.view()), page);
  }
  EXPECT_EQ(windows_created, 0);

  // The application's own origin still loads: a fragment, and a reload.
  host.run("location.hash = '#kept'");
  EXPECT_TRUE(pump_until([&] { return std::string(webkit_web_view_get_uri(host.view())) == page + "#kept"; }));
  // The bridge can only be found after this if the reload was let through and a new document set
  // it up.
  host.reload();
  EXPECT_EQ(host.eval("typeof window.__ZIRFO_BRIDGE__.invoke"), "\"function\"");
}

TEST(Navigation, DownloadsAreCancelledBeforeTheyWriteAnything) {
  HostSession host;
  const std::string page = webkit_web_view_get_uri(host.view());
  struct Seen {
    bool started = false;
    bool failed = false;
    bool cancelled = false;
    bool had_destination = false;
  } seen;
  g_signal_connect(webkit_web_view_get_context(host.view()), "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer data) {
                     auto* seen = static_cast<Seen*>(data);
                     seen->started = true;
                     // Connected while the download is being announced, so that a cancellation
                     // straight afterwards is still seen.
                     g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload* d, GError* error, gpointer s) {
                                        auto* seen = static_cast<Seen*>(s);
                                        seen->failed = true;
                                        // A cancelled download also ends in "failed"; the error
                                        // code tells it from a network or file error.
                                        seen->cancelled = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR,
                                                                          WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
                                        seen->had_destination = webkit_download_get_destination(d) != nullptr;
                                      }),
                                      seen);
                   }),
                   &seen);
  // The download attribute turns a click on this same-origin link into a download instead of a
  // navigation, and proposes the name mark.svg that the search below looks for.
  host.run(
      "const a = document.createElement('a'); a.href = '/breltoZIRFO.svg'; a.download = 'mark.svg';"
      "document.body.append(a); a.click()");
  ASSERT_TRUE(pump_until([&] { return seen.failed; }));
  EXPECT_TRUE(seen.started);
  EXPECT_TRUE(seen.cancelled);
  EXPECT_FALSE(seen.had_destination);
  EXPECT_EQ(webkit_web_view_get_uri(host.view()), page);
  // Nothing under the home folder, where downloads would go.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_home())) {
    EXPECT_NE(entry.path().filename(), "mark.svg") << entry.path();
  }
}

}  // namespace
}  // namespace zirfo::test
