// The page bridge in the real engine: invoke through the command scheme, the transport's own
// answers, the switch to the message channel, reloads and pages that are not the host's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "config/configuration.hpp"
#include "harness.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {
namespace {

const std::string kVersionAnswer = std::string(R"({"ok":")") + config::kVersion + "\"}";

// Settles an invoke into {"ok": value} or {"error": text}.
std::string invoke(HostSession& host, const std::string& command, const std::string& arguments = "{}") {
  return host.eval_async("return window.__ZIRFO_BRIDGE__.invoke(" + command + ", " + arguments +
                         ").then((ok) => ({ ok }), (error) => ({ error }));");
}

// Counts the page's requests to the command scheme and keeps the invoke key they carried.
void watch_command_requests(HostSession& host) {
  host.run(R"(
    window.__commandRequests = { count: 0, key: null };
    const fetchOriginal = window.fetch;
    window.fetch = (url, init) => {
      if (String(url).startsWith('zirfo-ipc:')) {
        window.__commandRequests.count++;
        window.__commandRequests.key = init.headers.get('Zirfo-Invoke-Key');
      }
      return fetchOriginal(url, init);
    })");
}

// Makes the engine refuse every request to the command scheme, as a content blocker would:
// a way to make the scheme fail that the shipped host has no use for.
void block_command_scheme(HostSession& host) {
  const std::string store_path = scratch_home() + "/content-filters";
  auto store = GRefPtr<WebKitUserContentFilterStore>::adopt(webkit_user_content_filter_store_new(store_path.c_str()));
  static const char kRules[] = R"([{"trigger": {"url-filter": "^zirfo-ipc:"}, "action": {"type": "block"}}])";
  GUniquePtr<GBytes> rules(g_bytes_new_static(kRules, sizeof kRules - 1));
  struct Saved {
    GUniquePtr<WebKitUserContentFilter> filter;
    std::string error;
    bool done = false;
  } saved;
  webkit_user_content_filter_store_save(
      store.get(), "block-commands", rules.get(), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* saved = static_cast<Saved*>(data);
        GUniquePtr<GError> error;
        saved->filter.reset(webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source),
                                                                         result, out_ptr(error)));  // transfer full
        if (error) saved->error = error->message;
        saved->done = true;
      },
      &saved);
  ASSERT_TRUE(pump_until([&] { return saved.done; }));
  ASSERT_NE(saved.filter, nullptr) << saved.error;
  // The manager takes its own reference.
  webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(host.view()), saved.filter.get());
}

// Standard error of this process, captured around one piece of work.
std::string capture_stderr(const std::function<void()>& work) {
  int pipe_ends[2];
  EXPECT_EQ(pipe(pipe_ends), 0);
  fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(pipe_ends[1], STDERR_FILENO);
  close(pipe_ends[1]);
  work();
  std::cerr.flush();
  fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(got));
  close(pipe_ends[0]);
  return text;
}

TEST(PageBridge, InvokeResolvesWithResultsAndRejectsWithTheirTexts) {
  HostSession host;
  EXPECT_EQ(host.eval("window.__ZIRFO_HOST__"), "true");
  EXPECT_EQ(host.eval("window.__ZIRFO_BRIDGE__.metadata"),
            R"({"currentWindow":{"label":"main"},"currentWebview":{"windowLabel":"main","label":"main"}})");
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  EXPECT_EQ(invoke(host, "'plugin:app|name'"), R"({"ok":"breltoZIRFO"})");
  EXPECT_EQ(invoke(host, "'plugin:app|identifier'"), R"({"ok":"ch.brelto.zirfo"})");
  EXPECT_EQ(invoke(host, "'plugin:shell|execute'", "{ program: 'sh', args: ['-c', 'true'] }"),
            R"({"error":"Command plugin:shell|execute not allowed by ACL"})");
  EXPECT_EQ(invoke(host, "'plugin:window|set_title'", "{ value: 'x' }"),
            R"({"error":"Command plugin:window|set_title not allowed by ACL"})");
  EXPECT_EQ(invoke(host, "'plugin:tray|new'"), R"({"error":"plugin tray not found"})");
  EXPECT_EQ(invoke(host, "'plugin:window|center'"), R"({"error":"Command plugin:window|center not allowed by ACL"})");
  EXPECT_EQ(invoke(host, "'plugin:window|theme'"), R"({"error":"Command theme not found"})");
  EXPECT_EQ(invoke(host, "'version'"), R"({"error":"Command version not found"})");
}

TEST(PageBridge, WindowCommandsReadTheRealWindow) {
  HostSession host;
  gtk_window_set_title(host.window(), "a title set by the host");
  int width = 0, height = 0;
  gtk_window_get_size(host.window(), &width, &height);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(host.window()));
  EXPECT_EQ(invoke(host, "'plugin:window|title'"), R"({"ok":"a title set by the host"})");
  EXPECT_EQ(invoke(host, "'plugin:window|inner_size'"), "{\"ok\":{\"height\":" + std::to_string(height * scale) +
                                                            ",\"width\":" + std::to_string(width * scale) + "}}");
  EXPECT_EQ(invoke(host, "'plugin:window|scale_factor'"), "{\"ok\":" + std::to_string(scale) + "}");
  const bool resizable = gtk_window_get_resizable(host.window());
  EXPECT_EQ(invoke(host, "'plugin:window|is_resizable'"),
            std::string("{\"ok\":") + (resizable ? "true" : "false") + "}");
}

TEST(PageBridge, TheCommandSchemeAnswersItsOwnFaults) {
  HostSession host;
  EXPECT_EQ(host.eval_async(R"(
    const response = await fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion');
    return [response.status, response.headers.get('Content-Type'), await response.text()];)"),
            R"([405,"text/plain","only POST and OPTIONS are allowed"])");
  EXPECT_EQ(host.eval_async(R"(
    const response = await fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion', { method: 'OPTIONS' });
    return [response.status, await response.text()];)"),
            R"([200,""])");
  EXPECT_EQ(host.eval_async(R"(
    const response = await fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion', {
      method: 'POST', body: '{}',
      headers: { 'Content-Type': 'application/json', 'Zirfo-Callback': '1', 'Zirfo-Error': '2' } });
    return [response.status, await response.text()];)"),
            R"([500,"missing Zirfo-Invoke-Key header"])");
}

TEST(PageBridge, AWrongKeyGetsNoAnswerAndOneLineOnStandardError) {
  HostSession host;
  const std::string err = capture_stderr([&] {
    EXPECT_EQ(host.eval_async(R"(
      const request = fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion', {
        method: 'POST', body: '{}',
        headers: { 'Content-Type': 'application/json', 'Zirfo-Callback': '1', 'Zirfo-Error': '2',
                   'Zirfo-Invoke-Key': 'not\tthe key' } }).then(() => 'answered', () => 'failed');
      return Promise.race([request, new Promise((resolve) => setTimeout(() => resolve('no answer'), 1000))]);)"),
              "\"no answer\"");
  });
  EXPECT_EQ(err, "zirfo: discarded a command request with a wrong invoke key: \"not\\x09the key\"\n");
}

TEST(PageBridge, FallsBackToTheMessageChannelForTheRestOfTheDocument) {
  HostSession host;
  watch_command_requests(host);
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  ASSERT_EQ(host.eval("window.__commandRequests.count"), "1");
  const std::string key = host.eval("window.__commandRequests.key");
  EXPECT_EQ(key.size(), 22u);  // 20 characters, quoted

  block_command_scheme(host);
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  EXPECT_EQ(invoke(host, "'plugin:shell|execute'"), R"({"error":"Command plugin:shell|execute not allowed by ACL"})");
  EXPECT_EQ(invoke(host, "'plugin:tray|new'"), R"({"error":"plugin tray not found"})");
  EXPECT_EQ(host.eval("window.__commandRequests.count"), "2") << "only the failed request went to the scheme";

  // Later calls of this document stay on the channel, even once the scheme works again.
  webkit_user_content_manager_remove_all_filters(webkit_web_view_get_user_content_manager(host.view()));
  EXPECT_EQ(invoke(host, "'plugin:window|is_resizable'").substr(0, 6), R"({"ok":)");
  EXPECT_EQ(host.eval("window.__commandRequests.count"), "2");

  // A reload installs the bridge again, with the same key, back on the command scheme.
  host.reload();
  EXPECT_EQ(host.eval("window.__ZIRFO_HOST__"), "true");
  watch_command_requests(host);
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  EXPECT_EQ(host.eval("window.__commandRequests.count"), "1");
  EXPECT_EQ(host.eval("window.__commandRequests.key"), key);
}

TEST(PageBridge, RefusesEveryPluginCommandOnceTheViewLeftTheApplicationScheme) {
  HostSession host;
  // The window refuses to leave the application origin; set that aside to show the permission
  // check holding on its own.
  allow_every_navigation(host.view());
  webkit_web_view_load_html(host.view(), "<!doctype html><p>elsewhere</p>", "https://brelto.ch/breltozirfo");
  ASSERT_TRUE(pump_until([&] {
    return !webkit_web_view_is_loading(host.view()) &&
           std::string(webkit_web_view_get_uri(host.view())) == "https://brelto.ch/breltozirfo";
  }));
  ASSERT_TRUE(host.wait_for("document.querySelector('p')"));
  EXPECT_EQ(host.eval("location.href"), "\"https://brelto.ch/breltozirfo\"");
  for (const char* command :
       {"plugin:app|version", "plugin:window|title", "plugin:shell|open", "plugin:tray|new", "plugin:event|listen"}) {
    EXPECT_EQ(invoke(host, std::string("'") + command + "'", "{ path: 'https://brelto.ch/' }"),
              std::string(R"({"error":"Command )") + command + R"( not allowed by ACL"})");
  }
  EXPECT_EQ(invoke(host, "'version'"), R"({"error":"Command version not found"})");
}

}  // namespace
}  // namespace zirfo::test
