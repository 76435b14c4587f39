// The bridge under load in the real engine: the page fires thousands of invokes at once
// (allowed, refused by the permission check, unknown, and opens through a fake launcher).
// Every promise must settle with its own right answer, every open must start its launcher
// exactly once, and a burst must keep nothing in the host once it has settled.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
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

// The bytes the C allocator has handed out to this process (the host's UI process here) and not
// been given back: every allocation of the host's own code and of GLib, on any thread. Unlike
// resident pages, this figure does not move with what the allocator keeps at hand for later,
// with when the system takes pages back, or with what other processes do.
long allocated_bytes() { return static_cast<long>(mallinfo2().uordblks); }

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

// Under AddressSanitizer each call costs several times as much and its leak checker stands for
// the memory figure, so there the bursts only need to be large enough to crowd the bridge.
#ifdef __SANITIZE_ADDRESS__
constexpr int kWarmUpCount = 500;
constexpr int kCount = 2000;
#else
constexpr int kWarmUpCount = 2000;
constexpr int kCount = 10000;
#endif

TEST_F(BridgeUnderLoad, EveryInvokeOfABurstSettlesRightAndEqualBurstsAfterItKeepNothing) {
  // A first, smaller burst brings up everything a burst needs once (the worker threads, the
  // engine's request machinery).
  const auto warm_up = burst(kWarmUpCount, "warm-up", 60s);
  ASSERT_EQ(warm_up["settled"], kWarmUpCount) << warm_up.dump();
  ASSERT_TRUE(all_opens_arrived("warm-up", kWarmUpCount));

  // Three equal bursts: what a burst leaves behind that the one before it did not is what a
  // burst keeps. A call that keeps something keeps it in every burst, while the allocator's own
  // bookkeeping (thread caches, arenas of workers that a loaded machine schedules differently)
  // moves the figure now and then in one burst alone: the smaller of the two growths is the one
  // that counts. The launchers' records are read only after all three, as reading them takes memory.
  constexpr int kRounds = 3;
  long allocated_after[kRounds] = {};
  double seconds[kRounds] = {};
  for (int round = 0; round < kRounds; ++round) {
    const std::string tag = "round-" + std::to_string(round);
    const auto start = std::chrono::steady_clock::now();
    const auto tally = burst(kCount, tag, 480s);
    seconds[round] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocated_after[round] = allocated_bytes();
    EXPECT_EQ(tally["settled"], kCount) << tag << " lost: " << kCount - tally["settled"].get<int>();
    EXPECT_EQ(tally["right"], kCount) << tag << ": " << tally["wrong"].dump();
  }

  for (int round = 0; round < kRounds; ++round) {
    const std::string tag = "round-" + std::to_string(round);
    ASSERT_TRUE(all_opens_arrived(tag, kCount)) << tag;
    std::multiset<FakeLaunchers::Arguments> expected_starts;
    for (int i = 3; i < kCount; i += 4) {
      expected_starts.insert({"https://brelto.ch/load/" + tag + "/" + std::to_string(i)});
    }
    EXPECT_EQ(opened(tag), expected_starts) << tag;
  }

  const long kept = std::min(allocated_after[1] - allocated_after[0], allocated_after[2] - allocated_after[1]);
  const double kept_per_invoke = double(kept) / kCount;
  std::cout << "load: three bursts of " << kCount << " invokes in " << seconds[0] << " s, " << seconds[1] << " s and "
            << seconds[2] << " s; allocated after each: " << allocated_after[0] << ", " << allocated_after[1] << " and "
            << allocated_after[2] << " bytes, " << kept_per_invoke << " bytes kept per invoke" << std::endl;
  RecordProperty("kept_bytes_per_invoke", std::to_string(kept_per_invoke));
  // The smallest block the allocator hands out takes 32 bytes: a call that kept even one small
  // object would keep at least that much per invoke, twice this bound, in both growths. What the
  // allocator does with its own bookkeeping moves a single growth by a few bytes per invoke (up
  // to 17.7 measured under stress-ng --cpu 2). AddressSanitizer keeps freed blocks back for a
  // while to catch late uses, so under it the leak checker stands for this figure.
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(kept_per_invoke, 16.0);
#endif
}

}  // namespace
}  // namespace zirfo::test
