// The whole page as the real engine draws it: its element tree against a fixture, its
// motions read from getAnimations(), the keyboard order, and the maker's link opening the
// product page through the host's desktop launcher.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculator_page.hpp"
#include "fake_launchers.hpp"
#include "harness.hpp"
#include "page_motion.hpp"
#include "page_tree.hpp"

namespace zirfo::test {
namespace {

using nlohmann::json;
namespace cp = calculator_page;
namespace motion = page_motion;

// Compared whole with the argument xdg-open receives, so the query string has to arrive unchanged.
const std::string kProductPage = "https://brelto.ch/breltozirfo?utm_source=breltozirfo&utm_medium=app";

// These three are script expressions, looked up afresh at each use. After an icon swap kIconHolder
// therefore names the new element, which is why the tests below keep the old one in a page
// variable.
const std::string kCard = "document.querySelector('#root > div > div > :first-child')";
const std::string kVersionLine = "document.querySelector('#root p.text-center')";
const std::string kIconHolder = "document.querySelector('" + cp::kThemeToggle + " > div')";
// A plain selector, unlike the expressions above, because it is handed to host.click.
const std::string kMakerLink = "#root p.text-center a";

// The tree under #root as [tag, attributes, children...], texts as strings; SVG elements'
// tags carry an "svg:" prefix, and a box's or select's current value shows as "(value)".
const char* const kDumpTree = R"js((() => {
  const dump = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.data;
    const attributes = {};
    for (const attribute of node.attributes) attributes[attribute.name] = attribute.value;
    if (node.localName === 'input' || node.localName === 'select') attributes['(value)'] = node.value;
    const tag = node.namespaceURI === 'http://www.w3.org/2000/svg' ? 'svg:' + node.localName : node.localName;
    const children = [...node.childNodes].filter((child) => child.nodeType === Node.ELEMENT_NODE || child.nodeType === Node.TEXT_NODE);
    return [tag, attributes, ...children.map(dump)];
  };
  return [...document.getElementById('root').childNodes].map(dump);
})())js";

void expect_tree(HostSession& host, const std::string& name) {
  // Motions write inline styles, which the dump includes as attributes, so a tree read midway
  // would differ from the fixture. A timeout here ends only this helper, not the test that called
  // it.
  ASSERT_TRUE(motion::wait_until_still(host));
  const json actual = json::parse(host.eval(kDumpTree));
  const json expected = page_tree::pinned(name);
  // Objects compare without regard to the order of their keys, so attribute order does not matter,
  // but the order of children does. The diff lists the steps that turn the expected tree into the
  // actual one.
  EXPECT_EQ(actual, expected) << name << ": differences " << json::diff(expected, actual).dump() << "\nactual "
                              << actual.dump();
}

class PageLayout : public ::testing::Test {
 protected:
  // Before the host, so the host starts with it first on PATH.
  FakeLaunchers launchers{FakeLaunchers::Installed::kKeptBehind, {"xdg-open"}};
  // Members are destroyed in reverse order, so the host is gone before the fake launcher is taken
  // away.
  HostSession host;
};

// One page is taken through three states, each building on the last: the toggle leaves it light,
// and the calculated tree is the light one with values in it. The order of the steps must follow
// the fixture's states.
TEST_F(PageLayout, TreeMatchesInBothThemesAndWithAResult) {
  expect_tree(host, "dark");

  host.click(cp::kThemeToggle);
  expect_tree(host, "light");

  host.click(cp::marker('d'));
  cp::type_into(host, 'a', "2");
  cp::type_into(host, 'b', "4");
  cp::type_into(host, 'c', "3");
  // The fourth value completes 2 : 4 = 3 : 6. It is waited for, since typing may return before the
  // page has shown the result.
  ASSERT_TRUE(host.wait_for("document.querySelector(`" + cp::box('d') + "`).value === '6'"));
  expect_tree(host, "light, d calculated");
}

TEST_F(PageLayout, MountMotionsRiseAndFadeInThenRest) {
  // The host has already mounted the page by now, so this reloads it with the hold in place;
  // otherwise a 500 ms motion could be over before it is read.
  motion::hold_from_mount(host);
  const std::string ease = R"j("easing":"ease-out")j";
  EXPECT_EQ(
      motion::motions_of(host, kCard),
      R"j([{"keyframes":[{"opacity":"0","transform":"translateY(20px)"},{"opacity":"1","transform":"translateY(0px)"}],)j"
      R"j("duration":500,"delay":0,)j" +
          ease + "}]");
  // The line starts 300 ms after the card and runs just as long, so it comes to rest at 800 ms
  // against the card's 500 ms.
  EXPECT_EQ(motion::motions_of(host, kVersionLine),
            R"j([{"keyframes":[{"opacity":"0"},{"opacity":"1"}],"duration":500,"delay":300,)j" + ease + "}]");
  EXPECT_EQ(motion::motions_of(host, kIconHolder),
            R"j([{"keyframes":[{"opacity":"0","transform":"rotate(-45deg) scale(0.8)"},)j"
            R"j({"opacity":"1","transform":"rotate(0deg) scale(1)"}],"duration":200,"delay":0,)j" +
                ease + "}]");
  // The first pose is in place before anything moves.
  EXPECT_EQ(host.eval("[" + kCard + ".style.cssText, " + kVersionLine + ".style.cssText]"),
            R"j(["opacity: 0; transform: translateY(20px);","opacity: 0;"])j");

  // Ends the hold and plays what was held, so the wait that follows can finish; paused animations
  // would keep it waiting.
  host.run("__motion.release()");
  ASSERT_TRUE(motion::wait_until_still(host));
  // At rest the transform has to be none: even translateY(0px) would keep the card a stacking
  // context and the containing block of fixed elements inside it.
  EXPECT_EQ(host.eval("[" + kCard + ".style.cssText, " + kVersionLine + ".style.cssText, " + kIconHolder +
                      ".style.cssText, getComputedStyle(" + kCard + ").zIndex]"),
            R"j(["opacity: 1; transform: none;","opacity: 1;","opacity: 1; transform: none;","auto"])j");
}

TEST_F(PageLayout, ThemeToggleTurnsTheOldIconAwayBeforeTheNewOneTurnsIn) {
  motion::hold_from_mount(host);
  // play() and not release(): the mount motions run out, but the hold stays on, so the motions the
  // click starts are caught at their beginning.
  host.run("__motion.play()");
  ASSERT_TRUE(motion::wait_until_still(host));
  // Keeps the element itself, so later checks can tell the same holder from a new one that looks
  // alike.
  host.run("window.sunHolder = " + kIconHolder);

  host.click(cp::kThemeToggle);
  // The title and the theme change at once; the sun is still there, turning away.
  EXPECT_EQ(host.eval("[document.querySelector('" + cp::kThemeToggle +
                      "').title, document.querySelector('#root > div').className, " + kIconHolder +
                      " === sunHolder, document.querySelector('" + cp::kThemeToggle + "').children.length]"),
            R"j(["Switch to Dark Mode","",true,1])j");
  EXPECT_EQ(
      motion::motions_of(host, kIconHolder),
      R"j([{"keyframes":[{"opacity":"1","transform":"rotate(0deg) scale(1)"},{"opacity":"0","transform":"rotate(45deg) scale(0.8)"}],)j"
      R"j("duration":200,"delay":0,"easing":"ease-out"}])j");

  // Lets the leaving motion finish. The new icon's motion starts after that and is held in turn,
  // so its keyframes can be read at leisure.
  host.run("__motion.play()");
  ASSERT_TRUE(host.wait_for(kIconHolder + " !== sunHolder"));
  EXPECT_EQ(
      motion::motions_of(host, kIconHolder),
      R"j([{"keyframes":[{"opacity":"0","transform":"rotate(-45deg) scale(0.8)"},{"opacity":"1","transform":"rotate(0deg) scale(1)"}],)j"
      R"j("duration":200,"delay":0,"easing":"ease-out"}])j");
  // The old holder must be out of the document, not merely hidden behind the new one.
  EXPECT_EQ(host.eval("sunHolder.isConnected"), "false");
  host.run("__motion.release()");
  ASSERT_TRUE(motion::wait_until_still(host));
  EXPECT_EQ(host.eval(kIconHolder + ".style.cssText"), R"j("opacity: 1; transform: none;")j");
}

TEST_F(PageLayout, SecondClickWhileTheIconLeavesTurnsItBack) {
  motion::hold_from_mount(host);
  host.run("__motion.play()");
  ASSERT_TRUE(motion::wait_until_still(host));
  host.run("window.sunHolder = " + kIconHolder +
           "; window.inserted = 0;"
           "new MutationObserver((changes) => { inserted += changes.reduce((n, c) => n + c.addedNodes.length, 0); })"
           ".observe(document.querySelector('" +
           cp::kThemeToggle + "'), { childList: true, subtree: true });");

  host.click(cp::kThemeToggle);
  host.run("document.getAnimations()[0].currentTime = 100");  // half way out
  host.click(cp::kThemeToggle);
  const std::string back = motion::motions_of(host, kIconHolder);
  EXPECT_NE(back.find(R"j({"opacity":"1","transform":"rotate(0deg) scale(1)"}],"duration":200,"delay":0)j"),
            std::string::npos)
      << back;
  host.run("__motion.release()");
  ASSERT_TRUE(motion::wait_until_still(host));
  // A swap that should not happen would follow the end of a motion, within the frames after it.
  host.settle();
  EXPECT_EQ(host.eval("[" + kIconHolder + " === sunHolder, inserted, " + kIconHolder +
                      ".style.cssText, document.querySelector('" + cp::kThemeToggle +
                      "').title, document.querySelector('#root > div').className]"),
            R"j([true,0,"opacity: 1; transform: none;","Switch to Light Mode","dark"])j");
}

// Which control has the keyboard focus: a field's key, or a button's title or a link's text.
std::string focused(HostSession& host) {
  return host.eval(
      "(() => { const e = document.activeElement;"
      " const box = [...document.querySelectorAll('#root [role=main] input')].indexOf(e);"
      " return box >= 0 ? 'abcd'[box] : e.title || e.textContent; })()");
}

TEST_F(PageLayout, MakerLinkAsksTheHostToOpenTheProductPageOncePerActivation) {
  const std::string address = host.eval("location.href");
  // The focus starts in the first box; past the link, Tab comes back to it, and Shift+Tab
  // goes back to the link, never to the view itself.
  ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector('#root input')"));
  std::vector<std::string> visited{focused(host)};
  for (int i = 0; i < 6; ++i) {
    host.press_key(GDK_KEY_Tab);
    visited.push_back(focused(host));
  }
  host.press_key(GDK_KEY_Tab, GDK_SHIFT_MASK);
  visited.push_back(focused(host));
  EXPECT_EQ(visited, (std::vector<std::string>{R"("a")", R"("b")", R"("c")", R"("d")", R"("Clear all")",
                                               R"("brelto.ch")", R"("a")", R"("brelto.ch")"}));

  host.press_key(GDK_KEY_Return);
  ASSERT_TRUE(launchers.wait_for_starts("xdg-open", 1));
  host.click(kMakerLink);
  ASSERT_TRUE(launchers.wait_for_starts("xdg-open", 2));
  // A further start either activation must not have caused would have been asked for before
  // this one.
  const std::string marker = "https://brelto.ch/marker";
  EXPECT_EQ(
      launchers.arguments_of_starts_before("xdg-open", marker,
                                           [&] {
                                             host.eval_async(
                                                 "return await window.__ZIRFO_BRIDGE__.invoke('plugin:shell|open',"
                                                 " { path: '" +
                                                 marker + "' });");
                                           }),
      (std::vector<FakeLaunchers::Arguments>{{kProductPage}, {kProductPage}}));
  EXPECT_EQ(host.eval("location.href"), address);
}

}  // namespace
}  // namespace zirfo::test
