// Benchmarks inside the engine, on the host's real window and page through the integration
// harness (run on a private display by bench/run, never by CTest). Page times are taken with
// the microsecond clock of the bench's web process extension. Each benchmark prints one line
// "BENCH <name> <JSON>" for bench/run to read; it fails only when it cannot measure.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "harness.hpp"

namespace zirfo::test {
namespace {

// Every web context the host creates loads the clock extension: the engine announces each
// new web process with this signal, the moment to name the extensions' folder.
gboolean load_clock_extension(GSignalInvocationHint*, guint, const GValue* parameters, gpointer) {
  auto* context = WEBKIT_WEB_CONTEXT(g_value_get_object(&parameters[0]));
  webkit_web_context_set_web_extensions_directory(context, ZIRFO_BENCH_EXTENSIONS_DIR);
  return TRUE;
}

void hook_clock_extension() {
  static const bool hooked = [] {
    // A class's signals exist once the class is initialised; the reference stays while the hook does.
    g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT);
    const guint signal = g_signal_lookup("initialize-web-extensions", WEBKIT_TYPE_WEB_CONTEXT);
    g_signal_add_emission_hook(signal, 0, load_clock_extension, nullptr, nullptr);
    return true;
  }();
  (void)hooked;
}

void report(const std::string& name, const std::string& json) {
  std::cout << "BENCH " << name << " " << json << std::endl;
}

class EngineBench : public ::testing::Test {
 protected:
  void SetUp() override {
    hook_clock_extension();
    host = std::make_unique<HostSession>();
    ASSERT_EQ(host->eval("typeof __benchClock"), "\"function\"") << "the clock extension did not load";
  }
  std::unique_ptr<HostSession> host;
};

// Fills A and B, types C so that D becomes the Result field, then alternately types a digit
// into C and deletes it; every keystroke gives the Result field a new text. For each one the
// page records when the first key listener ran, and the wall and CPU time from there until
// the Result field's text was set; the host records when it sent the key.
constexpr int kKeystrokes = 200;

constexpr const char* kWatchResult = R"(
  const result = document.querySelector('input[readonly]');
  const native = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  window.__keyBench = { down: null, samples: [] };
  window.addEventListener('keydown', () => { __keyBench.down = { wall: __benchClock(), cpu: __benchCpuClock() }; }, true);
  Object.defineProperty(result, 'value', {
    configurable: true,
    get() { return native.get.call(this); },
    set(text) {
      const changed = text !== native.get.call(this);
      native.set.call(this, text);
      if (changed && __keyBench.down !== null) {
        const { wall, cpu } = __keyBench.down;
        __keyBench.samples.push({ down: wall, wall: __benchClock() - wall, cpu: __benchCpuClock() - cpu });
        __keyBench.down = null;
      }
    },
  });)";

TEST_F(EngineBench, KeystrokeToResult) {
  host->click("input");
  host->type("2");
  host->press_key(GDK_KEY_Tab);
  host->type("4");
  host->press_key(GDK_KEY_Tab);
  host->type("3");
  ASSERT_EQ(host->eval("document.querySelector('input[readonly]')?.value"), "\"6\"")
      << "typing 2, 4 and 3 did not make the fourth field the Result field showing 6";
  host->run(kWatchResult);

  std::vector<double> sent;
  for (int i = 0; i < kKeystrokes; ++i) {
    sent.push_back(static_cast<double>(g_get_monotonic_time()) / 1000.0);
    if (i % 2 == 0) {
      host->type("7");
    } else {
      host->press_key(GDK_KEY_BackSpace);
    }
  }
  const std::string samples = host->eval("__keyBench.samples");
  ASSERT_EQ(host->eval("__keyBench.samples.length"), std::to_string(kKeystrokes))
      << "not every keystroke changed the Result field";

  std::string sent_json = "[";
  for (std::size_t i = 0; i < sent.size(); ++i) sent_json += (i ? "," : "") + std::to_string(sent[i]);
  sent_json += "]";
  report("keystroke", R"({"samples":)" + samples + R"(,"sent":)" + sent_json + "}");
}

// Invoke round trips through the page bridge, first over the command scheme, then over the
// message channel: one failed fetch makes the bridge use the channel for the rest of the
// document, as it does when the command scheme is blocked. Each round trip is one awaited
// call of a cheap built-in command; throughput keeps a fixed number of calls in flight.
constexpr const char* kInvokeParameters = R"(
  const bridge = window.__ZIRFO_BRIDGE__;
  const command = 'plugin:app|version';
  const warmupCalls = 50;
  const timedCalls = 500;
  const inFlight = 16;
  const throughputMilliseconds = 2000;)";

constexpr const char* kWarmup = R"(
  for (let i = 0; i < warmupCalls; i++) await bridge.invoke(command);
  return null;)";

constexpr const char* kRoundTrips = R"(
  const trips = [];
  for (let i = 0; i < timedCalls; i++) {
    const start = __benchClock();
    await bridge.invoke(command);
    trips.push(__benchClock() - start);
  }
  return trips;)";

constexpr const char* kThroughput = R"(
  const start = __benchClock();
  const pageCpuStart = __benchCpuClock();
  const end = start + throughputMilliseconds;
  let calls = 0;
  const caller = async () => {
    while (__benchClock() < end) {
      await bridge.invoke(command);
      calls++;
    }
  };
  await Promise.all(Array.from({ length: inFlight }, caller));
  return { calls, elapsed: __benchClock() - start, in_flight: inFlight, page_cpu: __benchCpuClock() - pageCpuStart };)";

constexpr const char* kBlockCommandSchemeOnce = R"(
  const realFetch = window.fetch;
  window.fetch = () => {
    window.fetch = realFetch;
    return Promise.reject(new TypeError('the command scheme is blocked for the benchmark'));
  };)";

double process_cpu_milliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string measure_invoke(HostSession& host) {
  const std::string parameters = kInvokeParameters;
  host.eval_async(parameters + kWarmup);
  const std::string round_trips = host.eval_async(parameters + kRoundTrips);
  const double host_cpu_before = process_cpu_milliseconds();
  const std::string throughput = host.eval_async(parameters + kThroughput);
  const double host_cpu = process_cpu_milliseconds() - host_cpu_before;
  return R"({"round_trips":)" + round_trips + R"(,"throughput":)" + throughput + R"(,"host_cpu":)" +
         std::to_string(host_cpu) + "}";
}

TEST_F(EngineBench, InvokeRoundTrip) {
  if (host->eval("typeof window.__ZIRFO_BRIDGE__?.invoke") != "\"function\"") {
    report("invoke", R"({"missing":"the page bridge is not in this build"})");
    return;
  }
  const std::string parameters = kInvokeParameters;
  const std::string call = host->eval_async(
      parameters + "return { command, answer: await bridge.invoke(command).then(String, (e) => 'refused: ' + e) };");
  ASSERT_EQ(call.find("refused"), std::string::npos) << call;

  const std::string scheme = measure_invoke(*host);
  host->run(kBlockCommandSchemeOnce);
  host->eval_async(parameters + "return bridge.invoke(command);");
  ASSERT_EQ(host->eval("window.fetch.toString().includes('native code')"), "true") << "the blocked fetch was not used";
  const std::string channel = measure_invoke(*host);
  report("invoke", R"({"call":)" + call + R"(,"scheme":)" + scheme + R"(,"channel":)" + channel + "}");
}

}  // namespace
}  // namespace zirfo::test
