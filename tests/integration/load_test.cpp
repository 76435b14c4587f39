// The bridge under load in the real engine: the page fires thousands of invokes at once
// (allowed, refused by the permission check, unknown, and opens through a fake launcher).
// Every promise must settle with its own right answer, every open must start its launcher
// exactly once, and the host's memory must come back to where it was.

#include <gtest/gtest.h>
#include <malloc.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "config/configuration.hpp"
#include "fake_launchers.hpp"
#include "harness.hpp"

namespace zirfo::test {
namespace {

// Fires `count` invokes, a quarter of each kind, without waiting between them, and keeps
// a tally in window.__burst: how many settled, how many with the answer their kind must get.
constexpr const char* kBurstScript = R"(
  window.__burst = { settled: 0, right: 0, wrong: [] };
  const expected = [
    ['fulfilled', 'VERSION'],
    ['rejected', 'Command plugin:shell|execute not allowed by ACL'],
    ['rejected', 'Command frobnicate not found'],
    ['fulfilled', null],
  ];
  const bridge = window.__ZIRFO_BRIDGE__;
  for (let i = 0; i < COUNT; i++) {
    const call = [
      () => bridge.invoke('plugin:app|version'),
      () => bridge.invoke('plugin:shell|execute', { program: 'sh', args: ['-c', 'true'] }),
      () => bridge.invoke('frobnicate', { i }),
      () => bridge.invoke('plugin:shell|open', { path: `https://brelto.ch/load/TAG/${i}` }),
    ][i % 4];
    const tally = (status, value) => {
      const burst = window.__burst;
      burst.settled++;
      if (status === expected[i % 4][0] && value === expected[i % 4][1]) burst.right++;
      else if (burst.wrong.length < 5) burst.wrong.push([i, status, value]);
    };
    call().then((value) => tally('fulfilled', value), (reason) => tally('rejected', reason));
  })";

// What this process, the host's UI process here, holds in memory: its resident anonymous and
// shared-memory pages. No other process can move this figure. Each page counts whole, however
// many processes map it, unlike the proportional set size (Pss), which divides shared pages
// among their processes and so moves whenever another WebKit process starts or ends, such as
// a test running beside this one. File-backed pages (code, fonts) are left out: the kernel may
// drop them whenever any process needs memory and read them back later.
struct Memory {
  long rss_kib = 0;   // all resident pages, for the record
  long held_kib = 0;  // the anonymous and shared-memory part of them: the check's figure
};

// Read after handing freed memory back to the system, so that it counts what is held, not what
// the allocator keeps at hand for later.
Memory memory_of_this_process() {
  malloc_trim(0);
  std::ifstream status("/proc/self/status");
  Memory memory;
  long file_kib = 0;
  for (std::string line; std::getline(status, line);) {
    std::istringstream fields(line);
    std::string name;
    long kib = 0;
    fields >> name >> kib;
    if (name == "VmRSS:") memory.rss_kib = kib;
    if (name == "RssFile:") file_kib = kib;
  }
  memory.held_kib = memory.rss_kib - file_kib;
  return memory;
}

class BridgeUnderLoad : public ::testing::Test {
 protected:
  // Fires a burst and waits until every call has settled (or the timeout passed); returns the tally.
  nlohmann::json burst(int count, const std::string& tag, std::chrono::seconds timeout) {
    std::string script = kBurstScript;
    script.replace(script.find("COUNT"), 5, std::to_string(count));
    script.replace(script.find("TAG"), 3, tag);
    script.replace(script.find("VERSION"), 7, config::kVersion);
    // The engine answers the script once the host has handled the burst's requests.
    host.run(script, timeout);
    host.wait_for("window.__burst.settled === " + std::to_string(count), timeout);
    auto tally = nlohmann::json::parse(host.eval("window.__burst"));
    host.run("window.__burst = null");
    return tally;
  }

  // The arguments the fake launcher was started with for one burst.
  std::multiset<FakeLaunchers::Arguments> opened(const std::string& tag) {
    std::multiset<FakeLaunchers::Arguments> starts;
    const std::string prefix = "https://brelto.ch/load/" + tag + "/";
    for (const auto& start : launchers.starts("xdg-open")) {
      if (!start.arguments.empty() && start.arguments.front().starts_with(prefix)) starts.insert(start.arguments);
    }
    return starts;
  }

  // Waits until every open of a burst of `count` has reached its launcher. The host starts a
  // launcher before it answers the call, so once the burst has settled, every start the host
  // will ever make for it has been made, and only the launchers' own writing is left to wait for.
  bool all_opens_arrived(const std::string& tag, int count) {
    return pump_until([&] { return opened(tag).size() >= static_cast<std::size_t>(count / 4); }, 60s);
  }

  // Before the host, so PATH is in place before anything starts.
  FakeLaunchers launchers{FakeLaunchers::Installed::kKeptBehind, {"xdg-open"}};
  HostSession host;
};

TEST_F(BridgeUnderLoad, TenThousandInvokesAllSettleRightAndMemoryComesBack) {
  // A first, smaller burst brings up everything a burst needs once (the worker threads, the
  // engine's request machinery), so that the baseline is the host at work, not at rest.
  const auto warm_up = burst(2000, "warm-up", 60s);
  ASSERT_EQ(warm_up["settled"], 2000) << warm_up.dump();
  ASSERT_TRUE(all_opens_arrived("warm-up", 2000));
  const Memory before = memory_of_this_process();

  constexpr int kCount = 10000;
  const auto start = std::chrono::steady_clock::now();
  const auto tally = burst(kCount, "load", 480s);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(tally["settled"], kCount) << "lost: " << kCount - tally["settled"].get<int>();
  EXPECT_EQ(tally["right"], kCount) << tally["wrong"].dump();

  ASSERT_TRUE(all_opens_arrived("load", kCount));
  std::multiset<FakeLaunchers::Arguments> expected_starts;
  for (int i = 3; i < kCount; i += 4) expected_starts.insert({"https://brelto.ch/load/load/" + std::to_string(i)});
  EXPECT_EQ(opened("load"), expected_starts);

  const Memory after = memory_of_this_process();
  std::cout << "load: " << tally["settled"] << " of " << kCount << " settled (" << kCount - tally["settled"].get<int>()
            << " lost), " << tally["right"] << " right, in " << seconds << " s; host memory before/after: held "
            << before.held_kib << "/" << after.held_kib << " KiB, Rss " << before.rss_kib << "/" << after.rss_kib
            << " KiB" << std::endl;
  RecordProperty("held_before_kib", std::to_string(before.held_kib));
  RecordProperty("held_after_kib", std::to_string(after.held_kib));
  // Within a few MiB of where the host started: what the burst held must have been freed.
  // AddressSanitizer holds freed blocks back (its quarantine, 256 MiB) to catch late uses,
  // so under it only the answers are checked.
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(after.held_kib - before.held_kib, 8 * 1024);
#endif
}

}  // namespace
}  // namespace zirfo::test
