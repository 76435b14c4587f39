/*
 * Keeps the times of recent reloads and answers each end of the page's process with another reload
 * or the message. Both public methods drop expired times before adding their own, so the budget
 * refills as time passes.
 */
#include "app/page_recovery.hpp"

namespace zirfo::app {
namespace {

std::string cause(PageProcessEnd reason) {
  switch (reason) {
    case PageProcessEnd::crashed:
      return "its process crashed";
    case PageProcessEnd::exceeded_memory_limit:
      return "its process exceeded its memory limit";
    case PageProcessEnd::ended_on_request:
      return "its process was ended on request";
    case PageProcessEnd::stopped_answering:
      return "its process stopped answering for " + std::to_string(kUnresponsiveLimit.count()) + " s and was ended";
    case PageProcessEnd::took_host_down:
      return "a process of the engine ended while starting, and the engine closed the window with it";
  }
  return "its process ended";
}

}  // namespace

PageRecovery::Decision PageRecovery::process_ended(PageProcessEnd reason, Clock::time_point now) {
  forget_before(now);
  std::string report = "The calculator's page ended (" + cause(reason) + "); ";
  // Ends at 0 s, 10 s and 20 s: the first two are recorded and reloaded, the third finds two
  // entries and is reported as 3 times.
  if (reloads_.size() < kReloadsAllowed) {
    reloads_.push_back(now);
    return {Step::reload, report + "loading it again."};
  }
  // Each reload in the window answered an end (the user's, the message that an end brought), and
  // this is one more.
  const std::size_t ends = reloads_.size() + 1;
  return {Step::show_message, report + "it ended " + std::to_string(ends) + " times within " +
                                  std::to_string(kBudgetWindow.count()) + " s, so the window offers to try again."};
}

void PageRecovery::retried(Clock::time_point now) {
  forget_before(now);
  // Added without checking the budget, so the deque can grow past kReloadsAllowed.
  reloads_.push_back(now);
}

// Relies on times being appended in order; an entry exactly 30 s old is dropped.
void PageRecovery::forget_before(Clock::time_point now) {
  while (!reloads_.empty() && now - reloads_.front() >= kBudgetWindow) reloads_.pop_front();
}

}  // namespace zirfo::app
