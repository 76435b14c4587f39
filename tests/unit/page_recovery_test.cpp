#include "app/page_recovery.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zirfo::app {
namespace {

using namespace std::chrono_literals;
using Step = PageRecovery::Step;

const PageRecovery::Clock::time_point kStart{};

TEST(PageRecovery, EachEndNamesItsReasonOnOneLine) {
  const struct {
    PageProcessEnd reason;
    const char* line;
  } cases[] = {
      {PageProcessEnd::crashed, "The calculator's page ended (its process crashed); loading it again."},
      {PageProcessEnd::exceeded_memory_limit,
       "The calculator's page ended (its process exceeded its memory limit); loading it again."},
      {PageProcessEnd::ended_on_request,
       "The calculator's page ended (its process was ended on request); loading it again."},
      {PageProcessEnd::stopped_answering,
       "The calculator's page ended (its process stopped answering for 10 s and was ended); loading it again."},
  };
  for (const auto& c : cases) {
    PageRecovery recovery;
    const auto decision = recovery.process_ended(c.reason, kStart);
    EXPECT_EQ(decision.step, Step::reload) << c.line;
    EXPECT_EQ(decision.report, c.line);
    EXPECT_EQ(decision.report.find('\n'), std::string::npos);
  }
}

// Two reloads in any 30 s; the third end within them brings the message, and so does every
// later one until the oldest reload is 30 s old.
TEST(PageRecovery, AThirdEndWithinTheWindowShowsTheMessageUntilTheOldestReloadIsOld) {
  PageRecovery recovery;
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart).step, Step::reload);
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 1s).step, Step::reload);
  const auto third = recovery.process_ended(PageProcessEnd::crashed, kStart + 2s);
  EXPECT_EQ(third.step, Step::show_message);
  EXPECT_EQ(third.report,
            "The calculator's page ended (its process crashed); it ended 3 times within 30 s, so the window offers to "
            "try again.");
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 29s).step, Step::show_message);
  // The first reload is 30 s old: one reload is left in the window.
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 30s).step, Step::reload);
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 30s).step, Step::show_message);
}

TEST(PageRecovery, EndsFarApartAlwaysReload) {
  PageRecovery recovery;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(recovery.process_ended(PageProcessEnd::exceeded_memory_limit, kStart + i * 20s).step, Step::reload) << i;
  }
}

// The user's try counts as a reload: a page that ends right after it brings the message straight
// back, while a try long after the last reloads gets its reloads again.
TEST(PageRecovery, TheUsersTryCountsAsAReload) {
  PageRecovery recovery;
  recovery.process_ended(PageProcessEnd::crashed, kStart);
  recovery.process_ended(PageProcessEnd::crashed, kStart + 1s);
  ASSERT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 2s).step, Step::show_message);
  recovery.retried(kStart + 3s);
  const auto at_once = recovery.process_ended(PageProcessEnd::crashed, kStart + 4s);
  EXPECT_EQ(at_once.step, Step::show_message);
  EXPECT_EQ(at_once.report,
            "The calculator's page ended (its process crashed); it ended 4 times within 30 s, so the window offers to "
            "try again.");

  recovery.retried(kStart + 100s);
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 101s).step, Step::reload);
  EXPECT_EQ(recovery.process_ended(PageProcessEnd::crashed, kStart + 102s).step, Step::show_message);
}

}  // namespace
}  // namespace zirfo::app
