#pragma once

#include <chrono>
#include <deque>
#include <string>

// What the host does when the page's web process ends: it loads the calculator again in the
// same window, unless the page keeps ending, when the window shows a message whose button
// tries again. These are the decisions; the webview layer only applies them.
namespace zirfo::app {

// Why the page's process ended.
enum class PageProcessEnd {
  crashed,                // it died: a fault of its own, or a signal from outside
  exceeded_memory_limit,  // the engine ended it for using too much memory
  ended_on_request,       // something asked the engine to end it
  stopped_answering,      // the host ended it because it stopped answering
  took_host_down,         // it, or the engine's network process, ended while starting, and
                          // the engine aborted the host with it (host_supervisor.hpp)
};

// How long the page's process may stay unresponsive, as the engine judges it, before the host
// ends it and loads the page again. The engine calls a process unresponsive once it has left a
// message unanswered for 3 s. The page does no work that takes longer than a frame (a
// proportion is a few arithmetic steps, the rest is layout of one small form), but a healthy
// page beside CPU-heavy programs has been seen to leave input unanswered for over 5 s, and
// ending a page that is only slow loses what the user typed: 10 s more (13 s in all) is never
// a page at work, and still brings a frozen window back before a user gives up on it.
inline constexpr std::chrono::seconds kUnresponsiveLimit{10};

// Counts the reloads: a page whose process ends right after every load would otherwise be
// loaded again and again for good.
class PageRecovery {
 public:
  using Clock = std::chrono::steady_clock;

  // Two reloads in any 30 s: a one-off end (the out-of-memory killer, a crash in a rare path)
  // gets its reload, and so does a second while the first is still recent; a page that ends
  // a third time within 30 s ends on every load, and is not loaded again without the user.
  // A page that dies on load takes about a second per round, so this is over in a few.
  static constexpr int kReloadsAllowed = 2;
  static constexpr std::chrono::seconds kBudgetWindow{30};

  enum class Step { reload, show_message };
  struct Decision {
    Step step;
    std::string report;  // the one line for standard error
  };

  // What to do now that the page's process ended at `now`; a reload it allows counts.
  Decision process_ended(PageProcessEnd reason, Clock::time_point now);
  // The user asked for the page again from the message at `now`: that reload counts too, so
  // that a page that still ends at once brings the message straight back.
  void retried(Clock::time_point now);

 private:
  std::deque<Clock::time_point> reloads_{};  // within the last kBudgetWindow, oldest first
  void forget_before(Clock::time_point now);
};

}  // namespace zirfo::app
