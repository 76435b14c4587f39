// The page bridge in the real engine: invoke through the command scheme, the transport's own
// answers, the switch to the message channel, reloads and pages that are not the host's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "acl/capability.hpp"
#include "acl/manifests.hpp"
#include "assets/asset_table.hpp"
#include "config/configuration.hpp"
#include "harness.hpp"
#include "plugins/plugin.hpp"
#include "standard_error_capture.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {
namespace {

// Answers are compared as exact JSON text, so this is the whole reply of a resolved version call:
// a version of 1.2.3 would give {"ok":"1.2.3"}.
const std::string kVersionAnswer = std::string(R"({"ok":")") + config::kVersion + "\"}";

// Settles an invoke into {"ok": value} or {"error": text}.
std::string invoke(HostSession& host, const std::string& command, const std::string& arguments = "{}") {
  // Both strings are pasted in as JavaScript source, so a command name brings its own quotes and
  // the arguments are an object literal. Handling both outcomes in one then() turns a rejection
  // into an ordinary value that a test can compare.
  return host.eval_async("return window.__ZIRFO_BRIDGE__.invoke(" + command + ", " + arguments +
                         ").then((ok) => ({ ok }), (error) => ({ error }));");
}

// Counts the page's requests to the command scheme and keeps the invoke key they carried.
void watch_command_requests(HostSession& host) {
  // The count goes up before the request is passed on, so a request that then fails is counted
  // too. The wrapper lives in the current document only: after a reload it has to be installed
  // again, and counts from zero.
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
  // The bytes point at kRules without copying it, which its static storage allows; the 1 taken off
  // leaves the terminating zero out of the JSON.
  GUniquePtr<GBytes> rules(g_bytes_new_static(kRules, sizeof kRules - 1));
  struct Saved {
    GUniquePtr<WebKitUserContentFilter> filter;
    std::string error;
    bool done = false;
  } saved;
  // Saving finishes later on the main loop, so the callback, which can capture nothing as a C
  // function pointer, reaches the results through its data pointer.
  webkit_user_content_filter_store_save(
      store.get(), "block-commands", rules.get(), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* saved = static_cast<Saved*>(data);
        GUniquePtr<GError> error;
        saved->filter.reset(webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source),
                                                                         result, out_ptr(error)));  // transfer full
        // The message is copied because the GError is freed when the callback returns. The done
        // flag is set on failure as well, so the wait below ends either way and the filter check
        // can show the reason.
        if (error) saved->error = error->message;
        saved->done = true;
      },
      &saved);
  // A failed ASSERT returns from this helper only, which is why it has to be a void function; the
  // calling test runs on.
  ASSERT_TRUE(pump_until([&] { return saved.done; }));
  ASSERT_NE(saved.filter, nullptr) << saved.error;
  // The manager takes its own reference.
  webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(host.view()), saved.filter.get());
}

// A plugin of the test's own with one command, "answer", that runs on a worker and answers
// only once the test lets it: a call still running when its window goes.
class HeldCommand final : public plugins::Plugin {
 public:
  struct Gate {
    std::atomic<bool> running{false};
    std::atomic<bool> answered{false};
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;

    void release() {
      const std::lock_guard hold(lock);
      released = true;
      changed.notify_all();
    }
  };

  explicit HeldCommand(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  std::string_view name() const override { return "held"; }
  plugins::Execution execution(std::string_view) const override { return plugins::Execution::kWorker; }
  plugins::CommandResult handle(std::string_view command, const plugins::Json&, const plugins::Caller&) const override {
    if (command != "answer") return plugins::command_not_found(command);
    std::unique_lock hold(gate_->lock);
    gate_->running = true;
    g_main_context_wakeup(nullptr);
    gate_->changed.wait(hold, [this] { return gate_->released; });
    gate_->answered = true;
    return plugins::Json("late");
  }

 private:
  std::shared_ptr<Gate> gate_;
};

// The host's application with the held command registered and allowed to the main window.
std::unique_ptr<app::Application> application_with(std::shared_ptr<HeldCommand::Gate> gate) {
  auto context = app::build_application_context(assets::embedded_assets()).value();
  auto tables = acl::resolve(acl::program_capability(), acl::permission_manifests()).value();
  tables.allowed[CommandName::parse("plugin:held|answer").value()].push_back(
      acl::Grant{true, {}, {"main"}, {}, std::nullopt});
  context.permissions = acl::Authority(std::move(tables));
  app::Builder builder = app::default_builder();
  builder.plugin(std::make_unique<HeldCommand>(std::move(gate)));
  return std::move(builder).build(std::move(context)).value();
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
  // The refusals differ by text: an unknown plugin is named as such, a barred command cites the
  // ACL, and "theme" is reported as not found under its bare name, without the plugin prefix.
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
  // GTK gives the size in logical pixels and the command answers in device pixels: 400 by 600 at
  // scale 2 is expected as {"height":1200,"width":800}.
  EXPECT_EQ(invoke(host, "'plugin:window|inner_size'"), "{\"ok\":{\"height\":" + std::to_string(height * scale) +
                                                            ",\"width\":" + std::to_string(width * scale) + "}}");
  EXPECT_EQ(invoke(host, "'plugin:window|scale_factor'"), "{\"ok\":" + std::to_string(scale) + "}");
  const bool resizable = gtk_window_get_resizable(host.window());
  EXPECT_EQ(invoke(host, "'plugin:window|is_resizable'"),
            std::string("{\"ok\":") + (resizable ? "true" : "false") + "}");
}

TEST(PageBridge, TheCommandSchemeAnswersItsOwnFaults) {
  HostSession host;
  // In the path %3A is ":" and %7C is "|", so this addresses plugin:app|version. A fetch without a
  // method is a GET, which is refused.
  EXPECT_EQ(host.eval_async(R"(
    const response = await fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion');
    return [response.status, response.headers.get('Content-Type'), await response.text()];)"),
            R"([405,"text/plain","only POST and OPTIONS are allowed"])");
  EXPECT_EQ(host.eval_async(R"(
    const response = await fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion', { method: 'OPTIONS' });
    return [response.status, await response.text()];)"),
            R"([200,""])");
  // A request with no key at all gets an error answer, unlike one with a wrong key, which the next
  // test shows is left unanswered.
  EXPECT_EQ(host.eval_async(R"(
    const response = await fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion', {
      method: 'POST', body: '{}',
      headers: { 'Content-Type': 'application/json', 'Zirfo-Callback': '1', 'Zirfo-Error': '2' } });
    return [response.status, await response.text()];)"),
            R"([500,"missing Zirfo-Invoke-Key header"])");
}

TEST(PageBridge, AWrongKeyGetsNoAnswerAndOneLineOnStandardError) {
  HostSession host;
  const std::string line = "zirfo: discarded a command request with a wrong invoke key: \"not\\x09the key\"\n";
  StandardErrorCapture err;
  host.run(R"(
    window.__wrongKey = 'no answer';
    fetch('zirfo-ipc://localhost/plugin%3Aapp%7Cversion', {
      method: 'POST', body: '{}',
      headers: { 'Content-Type': 'application/json', 'Zirfo-Callback': '1', 'Zirfo-Error': '2',
                 'Zirfo-Invoke-Key': 'not\tthe key' } })
      .then(() => { window.__wrongKey = 'answered'; }, () => { window.__wrongKey = 'failed'; });)");
  // The host writes the line while it handles the request, and would answer it right then.
  ASSERT_TRUE(pump_until([&] { return err.text() == line; })) << err.text();
  // So an answer to the wrong key would reach the page before the answer to a right one sent
  // after it, and its handlers would run before a task queued after that.
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  EXPECT_EQ(host.eval_async("await new Promise((later) => setTimeout(later)); return window.__wrongKey;"),
            "\"no answer\"");
  EXPECT_EQ(err.text(), line);
}

TEST(PageBridge, FallsBackToTheMessageChannelForTheRestOfTheDocument) {
  HostSession host;
  watch_command_requests(host);
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  ASSERT_EQ(host.eval("window.__commandRequests.count"), "1");
  const std::string key = host.eval("window.__commandRequests.key");
  EXPECT_EQ(key.size(), 22u);  // 20 characters, quoted

  block_command_scheme(host);
  // This call still tries the scheme, is blocked and gets its answer over the channel, taking the
  // count from 1 to 2; the two calls after it leave the count alone.
  EXPECT_EQ(invoke(host, "'plugin:app|version'"), kVersionAnswer);
  EXPECT_EQ(invoke(host, "'plugin:shell|execute'"), R"({"error":"Command plugin:shell|execute not allowed by ACL"})");
  EXPECT_EQ(invoke(host, "'plugin:tray|new'"), R"({"error":"plugin tray not found"})");
  EXPECT_EQ(host.eval("window.__commandRequests.count"), "2") << "only the failed request went to the scheme";

  // Later calls of this document stay on the channel, even once the scheme works again.
  webkit_user_content_manager_remove_all_filters(webkit_web_view_get_user_content_manager(host.view()));
  // Six characters are just {"ok": so the call has to succeed, whatever the window's actual value
  // is.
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

// The window goes while a call of its page still runs on a worker; the answer that comes after
// finds no page to run in and is dropped, whether the call came through the command scheme or
// the message channel.
TEST(PageBridge, AnAnswerThatComesAfterItsWindowIsGoneIsDropped) {
  for (const bool through_channel : {false, true}) {
    SCOPED_TRACE(through_channel ? "message channel" : "command scheme");
    const auto gate = std::make_shared<HeldCommand::Gate>();
    {
      HostSession host(application_with(gate));
      // Gone before the host, so that a failed step cannot leave the command waiting for ever
      // while the host's worker pool, going, waits for it.
      const std::unique_ptr<HeldCommand::Gate, void (*)(HeldCommand::Gate*)> release_at_end(
          gate.get(), [](HeldCommand::Gate* held) { held->release(); });
      if (through_channel) block_command_scheme(host);
      host.run(
          "window.__lateAnswer = 'none';"
          "window.__ZIRFO_BRIDGE__.invoke('plugin:held|answer').then("
          "  (value) => { window.__lateAnswer = value; }, (error) => { window.__lateAnswer = error; })");
      ASSERT_TRUE(pump_until([&] { return gate->running.load(); })) << "the command never started";
      host.destroy_window();
      gate->release();
      // Going, the host's worker pool waits for the command, and the command's answer waits on
      // the main loop for this thread.
    }
    EXPECT_TRUE(gate->answered);
    StandardErrorCapture err;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_EQ(err.text(), "") << "the late answer made itself heard";
  }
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
