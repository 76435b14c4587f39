// The page opens targets outside the web view through plugin:shell|open: called directly by
// page script, or by the link interceptor for links meant for a new browsing context. A fake
// xdg-open first on PATH records what the host started.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fake_launchers.hpp"
#include "harness.hpp"
#include "standard_error_capture.hpp"

namespace zirfo::test {
namespace {

const std::string kProductPage = "https://brelto.ch/breltozirfo?utm_source=breltozirfo&utm_medium=app";

// The arguments of each start of the fake xdg-open.
using Starts = std::vector<FakeLaunchers::Arguments>;

class OpenCommandInPage : public ::testing::Test {
 protected:
  // The launcher starts that the page asked for before it asked to open one more address.
  Starts starts_before_a_marker() {
    const std::string marker = "https://brelto.ch/marker";
    return launchers.arguments_of_starts_before("xdg-open", marker, [&] {
      host.eval_async("return await window.__ZIRFO_BRIDGE__.invoke('plugin:shell|open', { path: '" + marker + "' });");
    });
  }

  // Before the host, so PATH is in place before anything starts.
  FakeLaunchers launchers{FakeLaunchers::Installed::kKeptBehind, {"xdg-open"}};
  HostSession host;
};

TEST_F(OpenCommandInPage, PageCallStartsTheDesktopLauncherWithTheUrl) {
  EXPECT_EQ(host.eval_async("return await window.__ZIRFO_BRIDGE__.invoke('plugin:shell|open', { path: '" +
                            kProductPage + "' });"),
            "null");
  ASSERT_TRUE(launchers.wait_for_starts("xdg-open", 1));
  EXPECT_EQ(launchers.arguments_of_starts("xdg-open"), (Starts{{kProductPage}}));
}

TEST_F(OpenCommandInPage, RefusedCallsRejectWithTheirTextAndStartNothing) {
  struct Refusal {
    std::string arguments;
    std::string text;
  };
  const std::vector<Refusal> refusals = {
      {"{ path: 'file:///etc/passwd' }",
       R"(Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)"},
      {"{ path: 'https://a', with: 'xdg-open' }",
       R"(Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)"},
      {"{ path: 5 }", "invalid args `path` for command `open`: invalid type: integer `5`, expected a string"},
      {"{}", "invalid args `path` for command `open`: command open missing required key path"},
      {"{ path: 'https://ab', with: 'FireFox ' }", "invalid args `with` for command `open`: unknown program FireFox "},
  };
  for (const auto& [arguments, text] : refusals) {
    const auto answer = host.eval_async("try { await window.__ZIRFO_BRIDGE__.invoke('plugin:shell|open', " + arguments +
                                        "); return 'resolved'; } catch (error) { return error; }");
    EXPECT_EQ(answer, nlohmann::json(text).dump()) << arguments;
  }
  EXPECT_TRUE(starts_before_a_marker().empty());
}

TEST_F(OpenCommandInPage, LinkInterceptorOpensNewContextLinksAndLeavesOthersAlone) {
  host.run(R"(
    window.clicks = [];
    document.body.insertAdjacentHTML('beforeend',
      '<a id="maker" href="#" style="position:fixed;left:20px;top:20px;width:120px;height:30px">maker</a>' +
      '<a id="external" href="https://example.org/page?x=1" target="_blank"' +
      ' style="position:fixed;left:20px;top:80px;width:120px;height:30px"><span id="inside">external</span></a>');
    document.addEventListener('click', e => clicks.push([e.target.id, e.isTrusted, e.defaultPrevented]));
  )");
  host.click("#maker");
  host.click("#inside");
  // The external link's start first: its open and the marker's may run on two workers at once.
  ASSERT_TRUE(launchers.wait_for_starts("xdg-open", 1));
  // A start the "#" link must not have caused would have been asked for before the marker's.
  EXPECT_EQ(starts_before_a_marker(), (Starts{{"https://example.org/page?x=1"}}));
  EXPECT_EQ(host.eval("clicks"), R"([["maker",true,false],["inside",true,true]])");
}

// On a system with no desktop launcher at all, the maker's link gets the IO error as its
// answer, and standard error one line that says what to install.
TEST(OpenCommandWithoutLaunchers, TheAnswerIsTheIoErrorAndOneLineSaysToInstallXdgUtils) {
  FakeLaunchers nothing_installed{FakeLaunchers::Installed::kHidden};
  StandardErrorCapture err;
  HostSession host;
  const auto answer = host.eval_async("try { await window.__ZIRFO_BRIDGE__.invoke('plugin:shell|open', { path: '" +
                                      kProductPage + "' }); return 'resolved'; } catch (error) { return error; }");
  EXPECT_EQ(answer, nlohmann::json("Scoped shell IO error: No such file or directory (os error 2)").dump());
  EXPECT_EQ(err.text(),
            "cannot open links: none of xdg-open, gio, gnome-open or kde-open is installed; install the package "
            "xdg-utils\n");
}

}  // namespace
}  // namespace zirfo::test
