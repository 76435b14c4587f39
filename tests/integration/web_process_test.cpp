// The page's web process ends (killed, as the out-of-memory killer or a crash ends it) or stops
// answering (stopped): the real engine's process, found among the host's children, and the
// page that comes back in the same window, driven with real input.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/page_recovery.hpp"
#include "app/recovery_message.hpp"
#include "calculator_page.hpp"
#include "child_process.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

using namespace calculator_page;

// The one page process under `parent`, once there is one.
pid_t page_process_of(pid_t parent) {
  std::vector<pid_t> found;
  EXPECT_TRUE(pump_until([&] { return !(found = engine_processes_under(parent)).empty(); }, 20s)) << "no page process";
  EXPECT_LE(found.size(), 1u);
  return found.empty() ? 0 : found.front();
}

// Counts the loads the view finishes from its making on.
class LoadCount {
 public:
  explicit LoadCount(WebKitWebView* view) : view_(view) {
    handler_ =
        g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer n) {
                           if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(n);
                         }),
                         &finished_);
  }
  ~LoadCount() { g_signal_handler_disconnect(view_, handler_); }
  int finished() const { return finished_; }

 private:
  WebKitWebView* view_;
  gulong handler_ = 0;
  int finished_ = 0;
};

// Waits for the load the host begins once the page's process has ended, then for the page.
void expect_page_back(HostSession& host, const LoadCount& loads, int loads_before,
                      std::chrono::milliseconds timeout = 30s) {
  ASSERT_TRUE(pump_until([&] { return loads.finished() > loads_before; }, timeout)) << "the host loaded no page";
  host.wait_for_page();
}

// The page works as before: real keys into its fields give the fourth term.
void expect_calculator_answers(HostSession& host) {
  type_into(host, 'a', "2");
  type_into(host, 'b', "4");
  type_into(host, 'c', "3");
  EXPECT_EQ(values(host), R"(["2","4","3","6"])");
}

std::string theme_of(HostSession& host) { return host.eval("document.querySelector('#root > div').className"); }

TEST(WebProcess, AKilledPageComesBackInItsStoredThemeAndAnswersKeys) {
  HostSession host;
  toggle_theme(host);
  ASSERT_TRUE(host.wait_for("localStorage.getItem('zirfo-theme') === 'light'"));
  ASSERT_EQ(theme_of(host), "\"\"");  // light
  LoadCount loads(host.view());

  testing::internal::CaptureStderr();
  kill(page_process_of(getpid()), SIGKILL);
  expect_page_back(host, loads, 0);
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_NE(said.find("The calculator's page ended (its process crashed); loading it again.\n"), std::string::npos)
      << said;
  EXPECT_EQ(theme_of(host), "\"\"");
  expect_calculator_answers(host);
}

// The widgets inside `widget`, depth first.
void collect_widgets(GtkWidget* widget, std::vector<GtkWidget*>& found) {
  found.push_back(widget);
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_foreach(
        GTK_CONTAINER(widget),
        +[](GtkWidget* child, gpointer list) { collect_widgets(child, *static_cast<std::vector<GtkWidget*>*>(list)); },
        &found);
  }
}

// In a process of its own, started in German: the process ends three times in a row, and the
// window shows the native message in German in place of the view; its button, clicked with
// the real pointer, brings the page back.
TEST(ChildProcess, KilledAgainAndAgainShowsTheMessageWhoseButtonTriesAgain) {
  HostSession host;
  LoadCount loads(host.view());
  for (int reloads = 0; reloads < app::PageRecovery::kReloadsAllowed; ++reloads) {
    kill(page_process_of(getpid()), SIGKILL);
    expect_page_back(host, loads, reloads);
  }
  kill(page_process_of(getpid()), SIGKILL);

  // The stack that takes the view's place holds the view beside the message.
  GtkWidget* pages = nullptr;
  ASSERT_TRUE(pump_until([&] {
    pages = gtk_widget_get_parent(GTK_WIDGET(host.view()));
    return GTK_IS_STACK(pages) && gtk_stack_get_visible_child(GTK_STACK(pages)) != GTK_WIDGET(host.view());
  })) << "no message took the view's place";
  std::vector<GtkWidget*> widgets;
  collect_widgets(gtk_stack_get_visible_child(GTK_STACK(pages)), widgets);
  std::vector<std::string> texts;
  GtkWidget* button = nullptr;
  for (GtkWidget* widget : widgets) {
    if (GTK_IS_BUTTON(widget)) button = widget;
    if (GTK_IS_LABEL(widget)) texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  }
  const app::RecoveryMessage german = app::recovery_message(std::vector<std::string>{"de"});
  EXPECT_EQ(texts, (std::vector<std::string>{std::string(german.title), std::string(german.explanation),
                                             std::string(german.retry)}));
  ASSERT_NE(button, nullptr);

  // Clicked once it is on the screen where its allocation says.
  bool drawn = false;
  g_signal_connect(button, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) -> gboolean {
                     *static_cast<bool*>(flag) = true;
                     return FALSE;
                   }),
                   &drawn);
  ASSERT_TRUE(pump_until([&] { return drawn; }));
  gdk_display_sync(gdk_display_get_default());
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(button, GTK_WIDGET(host.window()), gtk_widget_get_allocated_width(button) / 2,
                                   gtk_widget_get_allocated_height(button) / 2, &x, &y);
  const int loads_before = loads.finished();
  click_in(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(host.window()))), x, y);
  expect_page_back(host, loads, loads_before);
  EXPECT_EQ(gtk_stack_get_visible_child(GTK_STACK(pages)), GTK_WIDGET(host.view()));
  expect_calculator_answers(host);
}

TEST(WebProcess, KilledAgainAndAgainShowsTheMessageInTheSystemLanguageWhoseButtonTriesAgain) {
  const ChildOutcome child = run_child_test(
      "KilledAgainAndAgainShowsTheMessageWhoseButtonTriesAgain",
      {{"LANG", "de_CH.UTF-8"}, {"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}});
  EXPECT_EQ(child.status, 0);
}

// A page whose process ends every time before the page is ready (here as each load commits,
// before the page's scripts are served) never shows the window itself: the message does.
TEST(WebProcess, APageThatNeverGetsReadyShowsItsWindowWithTheMessage) {
  const SelfShownWindow window;
  g_signal_connect(window.view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                     if (event != WEBKIT_LOAD_COMMITTED) return;
                     for (const pid_t page : engine_processes_under(getpid())) kill(page, SIGKILL);
                   }),
                   nullptr);
  testing::internal::CaptureStderr();  // a line for each end
  EXPECT_TRUE(pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window.window())); }, 30s))
      << "the window never showed";
  testing::internal::GetCapturedStderr();
  GtkWidget* pages = gtk_widget_get_parent(GTK_WIDGET(window.view()));
  ASSERT_TRUE(GTK_IS_STACK(pages)) << "no message took the view's place";
  EXPECT_NE(gtk_stack_get_visible_child(GTK_STACK(pages)), GTK_WIDGET(window.view()));
}

// The executable itself: the one line on standard error, and the run still ends with 0 when
// the window is closed. (One end only: the engine aborts the host when a page process dies in
// its first moments, before it has told the host its id, and a test of the executable cannot
// see when the next page has come that far.)
TEST(WebProcess, AnEndWritesOneLineAndTheRunStillEndsWithZero) {
  HostProcess host;
  // The window shows once the page is ready.
  const unsigned long window = host.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << host.standard_error();
  const pid_t page = page_process_of(host.pid());
  kill(page, SIGKILL);
  const std::string line = "The calculator's page ended (its process crashed); loading it again.\n";
  // Once the host has said it, a new page process has taken the ended one's place.
  ASSERT_TRUE(pump_until([&] { return host.standard_error() == line; }, 20s)) << host.standard_error();
  ASSERT_TRUE(pump_until(
      [&] {
        const auto found = engine_processes_under(host.pid());
        return found.size() == 1 && found.front() != page;
      },
      20s));
  host.request_close(window);
  EXPECT_EQ(host.wait(), 0);
  EXPECT_EQ(host.standard_error(), line);
}

// The engine aborts the host when one of its processes ends before it has told the host its
// id, so the host runs under a supervisor that starts it again. The engine's processes are
// killed from their first millisecond on, at moments drawn with a fixed seed: each time the
// window comes up, and the run ends with 0 when it is closed.
TEST(WebProcess, AnEngineProcessKilledAtAnyMomentOfItsStartLeavesTheWindowUp) {
  std::mt19937 moments(34);
  std::uniform_int_distribution<int> delay_us(0, 100'000);
  for (int attempt = 0; attempt < 12; ++attempt) {
    const char* program = attempt % 3 == 2 ? "WebKitNetworkProcess" : "WebKitWebProcess";
    const auto delay = std::chrono::microseconds(delay_us(moments));
    SCOPED_TRACE(std::string(program) + " killed " + std::to_string(delay.count()) + " us after it started");
    HostProcess host;
    std::vector<pid_t> found;
    // Looked for without a pause, so that the kill can come in the process's first moments.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((found = engine_processes_under(host.pid(), program)).empty() &&
           std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_FALSE(found.empty()) << "no " << program;
    std::this_thread::sleep_for(delay);
    kill(found.front(), SIGKILL);
    const unsigned long window = host.wait_for_window("breltoZIRFO");
    ASSERT_NE(window, 0u) << host.standard_error();
    host.request_close(window);
    EXPECT_EQ(host.wait(), 0) << host.standard_error();
  }
}

// An engine whose page process dies at every start (a broken driver, a sandbox that fails)
// brings up the window with the message once the budget of reloads is spent, whichever of
// the host and its supervisor saw each end.
TEST(WebProcess, AnEngineThatDiesAtEveryStartShowsTheWindowWithTheMessage) {
  HostProcess host;
  const std::string message_shown = "so the window offers to try again.\n";
  std::set<pid_t> killed;
  // Every page process is killed, also one that a loaded machine let get as far as showing its
  // page before the test saw it, until the message stands in the page's place.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!host.standard_error().ends_with(message_shown) && std::chrono::steady_clock::now() < deadline) {
    for (const pid_t page : engine_processes_under(host.pid())) {
      if (killed.insert(page).second) kill(page, SIGKILL);
    }
  }
  const unsigned long window = host.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << host.standard_error();
  const std::string said = host.standard_error();
  EXPECT_TRUE(said.ends_with(message_shown)) << said;
  host.request_close(window);
  EXPECT_EQ(host.wait(), 0) << host.standard_error();
}

// A stopped process leaves the host running, and the desktop never flags it: the engine finds
// it unresponsive once it leaves a key press unanswered (a real one, from the X server; a
// click does not start the engine's watch), and past the bound the host ends it and loads the
// page again.
TEST(WebProcess, AProcessThatStopsAnsweringIsEndedAndThePageComesBack) {
  HostSession host;
  LoadCount loads(host.view());
  const pid_t page = page_process_of(getpid());
  testing::internal::CaptureStderr();
  kill(page, SIGSTOP);
  press_key_in(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(host.window()))), 3, 3, GDK_KEY_2);
  // The engine's 3 s, the bound and a load, with room for a loaded machine.
  expect_page_back(host, loads, 0, 60s);
  const std::string said = testing::internal::GetCapturedStderr();
  // A process the engine failed to end goes on, so that this test process can end.
  if (std::ranges::count(engine_processes_under(getpid()), page)) kill(page, SIGCONT);
  EXPECT_NE(said.find("The calculator's page ended (its process stopped answering for " +
                      std::to_string(app::kUnresponsiveLimit.count()) + " s and was ended); loading it again.\n"),
            std::string::npos)
      << said;
  EXPECT_NE(page_process_of(getpid()), page);
  expect_calculator_answers(host);
}

}  // namespace
}  // namespace zirfo::test
