// The page's stylesheet in the engine: which utility wins under the dark theme, hover and
// focus, read back as computed styles after real pointer movement, clicks and key presses;
// the page-level rules; and a rule for every class the rendered page carries.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "calculator_page.hpp"
#include "common/glib_ptr.hpp"
#include "harness.hpp"

namespace zirfo::test {
namespace {

// The page's elements, found by structure and attributes where they have them.
constexpr char kThemeWrapper[] = "#root > div";
constexpr char kScreen[] = "#root > div > div";
constexpr char kBoxA[] = "input[tabindex='1']";
constexpr char kBoxB[] = "input[tabindex='2']";
constexpr char kResultBox[] = "input[readonly]";
// Each Result marker follows its box; field d's is the one the tests make the Result field.
constexpr char kPlainMarker[] = "input[tabindex='1'] + button";
constexpr char kMarkerOfD[] = "input[tabindex='4'] + button";
constexpr char kResultMarker[] = "input[readonly] + button";
constexpr char kClearButton[] = "button[tabindex='5']";
constexpr char kFieldLabel[] = "label";
constexpr char kHeading[] = "h1";
constexpr char kCard[] = "#root [class~='shadow-2xl']";
constexpr char kDivider[] = "#root [class~='col-span-3']";

// Colours as the design tokens give them; the engine reads both these and the stylesheet's
// values, so the two compare equal exactly when the expected utility won.
constexpr char kWhite[] = "#fff";
constexpr char kGray100[] = "oklch(96.7% .003 264.542)";
constexpr char kGray200[] = "oklch(92.8% .006 264.531)";
constexpr char kGray500[] = "oklch(55.1% .027 264.364)";
constexpr char kGray900[] = "oklch(21% .034 264.665)";
constexpr char kBlue500[] = "oklch(62.3% .214 259.815)";
std::string at_percent(const std::string& colour, int percent) {
  return "color-mix(in oklab, " + colour + " " + std::to_string(percent) + "%, transparent)";
}

enum class Theme { kLight, kDark };

// Script helpers the tests call in the page.
constexpr char kPageHelpers[] = R"(
  window.styleProbe = {
    of(selector, property, pseudo) {
      return getComputedStyle(document.querySelector(selector), pseudo ?? null).getPropertyValue(property);
    },
    // The engine's computed form of any CSS colour text.
    colour(text) {
      const probe = document.createElement('i');
      probe.style.color = text;
      document.body.append(probe);
      const value = getComputedStyle(probe).color;
      probe.remove();
      return value;
    },
    centre(selector) {
      const r = document.querySelector(selector).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    },
    // The class names the page's elements carry now.
    pageClasses() {
      const names = new Set();
      document.querySelectorAll('[class]').forEach(e => e.classList.forEach(c => names.add(c)));
      return names;
    },
    // Every style rule of the page's stylesheets, with the grouping rules (layers, media and
    // feature queries) it stands in.
    styleRules() {
      const found = [];
      const walk = (rules, within) => {
        for (const rule of rules) {
          if (rule instanceof CSSStyleRule) found.push({ rule, within });
          if (rule.cssRules) walk(rule.cssRules, [...within, rule]);
        }
      };
      for (const sheet of document.styleSheets) walk(sheet.cssRules, []);
      return found;
    },
  })";

class Stylesheet : public ::testing::Test {
 protected:
  void SetUp() override {
    host.run(kPageHelpers);
    settle();  // the entrance motion moves the card; pointer positions are taken at rest
  }

  // Runs every transition and motion on the page to its end, so that computed styles show the
  // declarations that won rather than a step on the way there. (On a busy machine the engine's
  // frames may come seconds apart, and transitions advance only with them.)
  void settle() { host.run("document.getAnimations().forEach(animation => animation.finish())"); }

  // Waits until the engine has drawn the page as it now stands, and the window shows it.
  void draw() {
    host.run(
        "window.framesDrawn = 0;"
        "const count = () => { if (++framesDrawn < 3) requestAnimationFrame(count); };"
        "requestAnimationFrame(count)");
    ASSERT_TRUE(host.wait_for("framesDrawn >= 3", 60s)) << "the engine drew no frames";
    ASSERT_TRUE(host.wait_until_on_screen(60s)) << "the window did not paint";
  }

  std::string computed(const std::string& selector, const std::string& property, const char* pseudo = "null") {
    return host.eval("styleProbe.of(`" + selector + "`, '" + property + "', " + pseudo + ")");
  }
  // The engine's computed form of a CSS colour text.
  std::string colour(const std::string& text) {
    const std::string json = host.eval("styleProbe.colour(`" + text + "`)");
    return json.substr(1, json.size() - 2);
  }
  // A computed box-shadow: the stack of inset shadow, inset ring, ring offset, ring and
  // elevation shadow, each part that no class sets being an empty shadow.
  std::string shadow_stack(const std::string& ring_colour, const std::string& elevation) {
    const std::string none = "rgba(0, 0, 0, 0) 0px 0px 0px 0px";
    const std::string ring = ring_colour.empty() ? none : colour(ring_colour) + " 0px 0px 0px 2px";
    return none + ", " + none + ", " + none + ", " + ring + ", " + (elevation.empty() ? none : elevation);
  }

  // Expects a colour property to end on `expected` once its transition has run.
  void expect_colour(const std::string& selector, const std::string& property, const std::string& expected,
                     const char* pseudo = "null") {
    ASSERT_EQ(host.eval("Boolean(document.querySelector(`" + selector + "`))"), "true") << "no " << selector;
    settle();
    EXPECT_EQ(computed(selector, property, pseudo), "\"" + colour(expected) + "\"")
        << selector << " " << property << " should be " << expected << "; the element matches [:hover, :focus]: "
        << host.eval("[':hover', ':focus'].map(state => document.querySelector(`" + selector + "`).matches(state))");
  }

  void hover(const std::string& selector) {
    ASSERT_EQ(host.eval("Boolean(document.querySelector(`" + selector + "`))"), "true") << "no " << selector;
    double x = 0, y = 0;
    const std::string centre = host.eval("styleProbe.centre(`" + selector + "`)");
    ASSERT_EQ(std::sscanf(centre.c_str(), "[%lf,%lf]", &x, &y), 2) << selector;
    const std::string hovered = "document.querySelector(`" + selector + "`).matches(':hover')";
    // On a busy machine the engine now and then drops a synthetic motion event right after a
    // click; the pointer then moves again, as a hand would.
    bool reached = false;
    for (int attempt = 0; attempt < 3 && !reached; ++attempt) {
      if (attempt > 0) hover_nothing();
      host.move_pointer(x, y);
      reached = host.wait_for(hovered, 3s);
    }
    ASSERT_TRUE(reached) << "the pointer never came over " << selector;
  }
  // Moves the pointer to the window's corner, over nothing that reacts to hover.
  void hover_nothing() { host.move_pointer(1, 1); }

  void show_theme(Theme theme) {
    const std::string wanted = theme == Theme::kDark ? "dark" : "";
    const std::string wrapper_class = "document.querySelector(`" + std::string(kThemeWrapper) + "`).className";
    if (host.eval(wrapper_class) != "\"" + wanted + "\"") calculator_page::toggle_theme(host);
    ASSERT_TRUE(host.wait_for(wrapper_class + " === '" + wanted + "'"));
    hover_nothing();
  }

  void make_a_result_field() {
    host.click(kMarkerOfD);
    ASSERT_TRUE(host.wait_for("document.querySelector(`" + std::string(kResultBox) + "`)"));
  }

  HostSession host;
};

TEST_F(Stylesheet, ThemeFollowsOnlyTheDarkClassNeverTheSystemPreference) {
  make_a_result_field();
  for (bool system_prefers_dark : {false, true}) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", system_prefers_dark, nullptr);
    ASSERT_TRUE(host.wait_for(std::string("matchMedia('(prefers-color-scheme: dark)').matches === ") +
                              (system_prefers_dark ? "true" : "false")))
        << "the system preference did not reach the engine";
    for (Theme theme : {Theme::kLight, Theme::kDark}) {
      SCOPED_TRACE(std::string(system_prefers_dark ? "system dark, " : "system light, ") +
                   (theme == Theme::kDark ? "dark theme" : "light theme"));
      show_theme(theme);
      const bool dark = theme == Theme::kDark;
      // A dark: utility beats the plain utility of the same property.
      expect_colour(kScreen, "background-color", dark ? "#121212" : kWhite);
      expect_colour(kScreen, "color", dark ? kGray100 : kGray900);
      expect_colour(kBoxA, "background-color", dark ? at_percent("#000", 20) : kGray100);
      expect_colour(kResultBox, "background-color",
                    dark ? at_percent(kBlue500, 10) : at_percent("oklch(97% .014 254.604)", 50));
      EXPECT_EQ(computed(kThemeWrapper, "color-scheme"), dark ? "\"dark\"" : "\"light dark\"");
    }
  }
}

TEST_F(Stylesheet, HoverAndFocusOutrankPlainUtilities) {
  make_a_result_field();
  show_theme(Theme::kLight);
  hover(kBoxA);
  expect_colour(kBoxA, "background-color", kGray200);
  hover(kResultBox);
  expect_colour(kResultBox, "background-color", kGray200);

  // The Result field's box takes focus from a click: the focus ring colour replaces the plain one.
  EXPECT_EQ(computed(kResultBox, "box-shadow"), "\"" + shadow_stack(at_percent(kBlue500, 30), "") + "\"");
  host.click(kResultBox);
  ASSERT_EQ(host.eval("document.activeElement.readOnly"), "true");
  EXPECT_EQ(computed(kResultBox, "box-shadow"), "\"" + shadow_stack(at_percent(kBlue500, 50), "") + "\"");
}

TEST_F(Stylesheet, FocusOutranksHoverInBothThemes) {
  show_theme(Theme::kLight);
  host.click(kBoxA);  // the pointer stays over the focused box
  ASSERT_EQ(host.eval("document.activeElement.matches(`" + std::string(kBoxA) + ":hover:focus`)"), "true");
  expect_colour(kBoxA, "background-color", kWhite);

  show_theme(Theme::kDark);
  host.click(kBoxA);
  ASSERT_EQ(host.eval("document.activeElement.matches(`" + std::string(kBoxA) + ":hover:focus`)"), "true");
  expect_colour(kBoxA, "background-color", at_percent("#000", 60));
}

TEST_F(Stylesheet, CombinedDarkAndHoverUtilitiesOutrankTheSingleOnes) {
  show_theme(Theme::kLight);
  hover(kClearButton);
  expect_colour(kClearButton, "color", kGray900);
  expect_colour(kClearButton, "background-color", kGray100);

  show_theme(Theme::kDark);
  hover(kClearButton);
  expect_colour(kClearButton, "color", kWhite);
  expect_colour(kClearButton, "background-color", "oklch(27.8% .033 256.848)");
  hover(kBoxA);
  expect_colour(kBoxA, "background-color", at_percent("#000", 40));
  hover(kPlainMarker);
  expect_colour(kPlainMarker, "background-color", kGray500);
  EXPECT_EQ(computed(kPlainMarker, "scale"), "\"1.1\"");
}

TEST_F(Stylesheet, ClearButtonShowsItsRingWheneverItHasFocus) {
  const std::string focused = "\"" + shadow_stack(kBlue500, "") + "\"";
  // The focus starts in the first box, four Tab stops before Clear.
  ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector('#root input')"));
  for (int i = 0; i < 4; ++i) host.press_key(GDK_KEY_Tab);
  ASSERT_EQ(host.eval("document.activeElement.matches(`" + std::string(kClearButton) + "`)"), "true");
  EXPECT_EQ(computed(kClearButton, "box-shadow"), focused);
  EXPECT_EQ(computed(kClearButton, "outline-style"), "\"none\"");

  host.click(kBoxA);
  EXPECT_EQ(computed(kClearButton, "box-shadow"), "\"none\"");
  host.click(kClearButton);
  ASSERT_EQ(host.eval("document.activeElement.matches(`" + std::string(kClearButton) + "`)"), "true");
  EXPECT_EQ(computed(kClearButton, "box-shadow"), focused);
  EXPECT_EQ(computed(kClearButton, "outline-style"), "\"none\"");
}

// The drawn pixels show what a user sees: the empty box with its "0" and then the box with the
// text "0" typed into it differ from the box's background by exactly half as much in the first
// case. The focus is in the next box meanwhile, so that no caret blinks in the one read.
TEST_F(Stylesheet, EmptyBoxShowsAZeroAtHalfTheTextColour) {
  show_theme(Theme::kLight);
  auto focus_the_next_box = [&] {
    host.click(kBoxB);
    ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector(`" + std::string(kBoxB) + "`)"));
  };
  focus_the_next_box();
  const std::string rect =
      host.eval("(() => { const r = document.querySelector(`" + std::string(kBoxA) +
                "`).getBoundingClientRect(); return [r.left, r.top, r.width, r.height].map(Math.round); })()");
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(rect.c_str(), "[%d,%d,%d,%d]", &left, &top, &width, &height), 4);

  // Sum over the box's inner half, away from its rounded corners and its marker, of each
  // pixel's distance from the box's background.
  auto ink = [&] {
    draw();
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(host.view()));
    auto pixels = GRefPtr<GdkPixbuf>::adopt(gdk_pixbuf_get_from_window(window, left, top, width / 2, height));
    EXPECT_TRUE(pixels);
    if (!pixels) return 0L;
    const int stride = gdk_pixbuf_get_rowstride(pixels.get());
    const int channels = gdk_pixbuf_get_n_channels(pixels.get());
    const guchar* data = gdk_pixbuf_read_pixels(pixels.get());
    const guchar* background = data + 10 * stride + 10 * channels;
    long sum = 0;
    for (int y = 10; y < height - 10; ++y)
      for (int x = 10; x < width / 2; ++x)
        for (int c = 0; c < 3; ++c) sum += std::abs(data[y * stride + x * channels + c] - background[c]);
    return sum;
  };
  // The window shows what the engine drew a moment ago: read it until two readings some frames
  // apart agree, and, for the text, until it no longer shows the empty box's zero.
  auto settled_ink = [&](long unlike) {
    long previous = -1;
    for (int reading = 0; reading < 40; ++reading) {
      const long now = ink();
      if (now == previous && now != unlike) return now;
      previous = now;
    }
    return previous;
  };
  ASSERT_EQ(host.eval("document.querySelector(`" + std::string(kBoxA) + "`).value"), "\"\"");
  const long zero = settled_ink(-1);
  calculator_page::type_into(host, 'a', "0");
  focus_the_next_box();
  const long text = settled_ink(zero);
  ASSERT_GT(text, 0);
  EXPECT_NEAR(double(zero) / double(text), 0.5, 0.05) << "empty box's zero " << zero << ", text " << text;
}

TEST_F(Stylesheet, SelectedTextHasTheBlueSelectionBackground) {
  for (const char* element : {kScreen, kFieldLabel}) {
    expect_colour(element, "background-color", at_percent(kBlue500, 30), "'::selection'");
  }
}

// The entry document with its script held back by the sandbox is the page before it mounts.
TEST_F(Stylesheet, BodyShowsItsBackgroundBeforeThePageMounts) {
  const std::string seen = host.eval_async(R"(
    const frame = document.createElement('iframe');
    frame.sandbox = 'allow-same-origin';
    frame.style.cssText = 'position:fixed;left:0;top:0;width:320px;height:200px';
    const loaded = new Promise(resolve => frame.onload = resolve);
    frame.src = '/index.html';
    document.body.append(frame);
    await loaded;
    const doc = frame.contentDocument;
    const body = doc.body.getBoundingClientRect();
    return {
      mounted: doc.getElementById('root').childElementCount > 0,
      stylesheets: doc.styleSheets.length,
      background: frame.contentWindow.getComputedStyle(doc.body).backgroundColor,
      body: [body.left, body.top, body.width, body.height],
      scrolls: doc.scrollingElement.scrollHeight > 200 || doc.scrollingElement.scrollWidth > 320,
    };)");
  EXPECT_EQ(seen, R"json({"mounted":false,"stylesheets":1,"background":"rgb(18, 18, 18)",)json"
                  R"json("body":[0,0,320,200],"scrolls":false})json");
}

TEST_F(Stylesheet, PageNeverScrolls) {
  host.click_at(5, 475);  // an empty spot of the screen, so the keys go to the document
  for (guint key : {GDK_KEY_Page_Down, GDK_KEY_End, GDK_KEY_space, GDK_KEY_Down}) host.press_key(key);
  // A scroll the keys started, smooth or not, has moved the page by the frames after them.
  host.settle();
  EXPECT_EQ(host.eval(R"([scrollX, scrollY, document.querySelector(`#root > div > div`).scrollTop,
                         document.scrollingElement.scrollHeight === innerHeight,
                         document.scrollingElement.scrollWidth === innerWidth,
                         getComputedStyle(document.body).overflow])"),
            R"([0,0,0,true,true,"hidden"])");
}

// Collects every class name the rendered page carries in both themes, with and without a
// Result field, and every class name that a style rule of the page's stylesheets names
// (outside :where(), which only adds conditions).
TEST_F(Stylesheet, EveryClassOnThePageHasARule) {
  host.run(R"(
    window.usedClasses = new Set();
    window.collectClasses = () => styleProbe.pageClasses().forEach(c => usedClasses.add(c));
    window.classesWithRules = () => {
      const unescape = name => name.replace(/\\([0-9a-fA-F]{1,6}\s?|[^0-9a-fA-F])/g,
          (_, e) => /^[0-9a-fA-F]/.test(e) ? String.fromCodePoint(parseInt(e, 16)) : e);
      const names = new Set();
      for (const { rule } of styleProbe.styleRules()) {
        if (rule.style.length === 0) continue;
        const selector = rule.selectorText.replace(/:where\([^)]*\)/g, '');
        for (const m of selector.matchAll(/\.((?:\\[0-9a-fA-F]{1,6}\s?|\\[^0-9a-fA-F]|[\w\u0080-\uffff-])+)/g))
          names.add(unescape(m[1]));
      }
      return names;
    };)");
  host.run("collectClasses()");  // dark theme, no Result field
  make_a_result_field();
  host.run("collectClasses()");
  show_theme(Theme::kLight);
  host.run("collectClasses()");
  host.click(kClearButton);
  ASSERT_TRUE(host.wait_for("!document.querySelector(`" + std::string(kResultBox) + "`)"));
  host.run("collectClasses()");

  EXPECT_EQ(host.eval("['dark', 'transition-none', 'bg-gray-100'].every(c => usedClasses.has(c))"), "true")
      << "both themes and both field states should have been seen";
  EXPECT_EQ(
      host.eval("(() => { const rules = classesWithRules(); return [...usedClasses].filter(c => !rules.has(c)); })()"),
      "[]");
}

// A hover rule applies only where the primary pointer can hover.
TEST_F(Stylesheet, HoverRulesStandInTheHoverCapabilityQuery) {
  EXPECT_EQ(host.eval(R"((() => {
    const hoverRules = styleProbe.styleRules().filter(({ rule }) => rule.selectorText.includes(':hover'));
    const unguarded = hoverRules.filter(({ within }) => !within.some(
        r => r instanceof CSSMediaRule && r.media.mediaText.replace(/\s/g, '') === '(hover:hover)'));
    return [hoverRules.length > 0, unguarded.map(({ rule }) => rule.selectorText)];
  })())"),
            "[true,[]]");
}

// Where the engine lacks colour mixing, each colour at N % is its sRGB hex with an alpha byte
// of N × 2.55, rounded half up: the rule that comes first, outside the colour-mixing query.
TEST_F(Stylesheet, ColoursWithOpacityFallBackToHexWithAlpha) {
  make_a_result_field();
  const std::string mismatches = host.eval(R"((() => {
    const base = {
      'blue-50': 'eff6ff', 'blue-400': '54a2ff', 'blue-500': '3080ff', 'blue-600': '155dfc', 'gray-100': 'f3f4f6',
      'gray-900': '101828', 'purple-500': 'ac4bff', black: '000000', white: 'ffffff',
    };
    const withOpacity = [...styleProbe.pageClasses()]
        .map(c => [c, c.match(/-((?:blue|purple|gray)-\d+|black|white)\/(\d+)$/)])
        .filter(([, m]) => m);
    const fallbacks = new Map();
    for (const { rule, within } of styleProbe.styleRules()) {
      if (within.some(r => r instanceof CSSSupportsRule)) continue;
      for (const [name] of withOpacity) {
        if (!rule.selectorText.startsWith('.' + CSS.escape(name))) continue;
        for (const property of rule.style) {
          const value = rule.style.getPropertyValue(property).trim();
          if (!value.includes('var(') && CSS.supports('color', value)) fallbacks.set(name, value);
        }
      }
    }
    const problems = [];
    for (const [name, [, colour, percent]] of withOpacity) {
      const alpha = Math.floor((Number(percent) * 255 + 50) / 100).toString(16).padStart(2, '0');
      const expected = '#' + base[colour] + alpha;
      const found = fallbacks.get(name);
      if (!base[colour] || !found || styleProbe.colour(found) !== styleProbe.colour(expected))
        problems.push(name + ': ' + found + ' instead of ' + expected);
    }
    return [withOpacity.length > 0, problems];
  })())");
  EXPECT_EQ(mismatches, "[true,[]]");
}

// The composed rules (shadow stack, gradient stops, transitions, the largest radius) as the
// engine resolves them on the page, in the dark theme with a Result field.
TEST_F(Stylesheet, ComposedDeclarationsResolveAsDesigned) {
  make_a_result_field();
  hover_nothing();
  settle();
  struct Case {
    const char* selector;
    const char* property;
    std::string expected;
  };
  const Case cases[] = {
      {kResultMarker, "box-shadow", shadow_stack("", "rgba(59, 130, 246, 0.5) 0px 0px 10px 0px")},
      {kResultBox, "box-shadow", shadow_stack(at_percent(kBlue500, 30), "")},
      {kCard, "box-shadow", shadow_stack("", "rgba(0, 0, 0, 0.25) 0px 25px 50px -12px")},
      {kResultMarker, "scale", "1.1"},
      {kPlainMarker, "scale", "1"},
      {kPlainMarker, "border-top-left-radius", "340282001837565597733306976381245063168px"},
      {kBoxA, "transition-property", "all"},
      {kBoxA, "transition-duration", "0.3s"},
      {kBoxA, "transition-timing-function", "cubic-bezier(0.4, 0, 0.2, 1)"},
      {kResultBox, "transition-property", "none"},
      {kClearButton, "transition-duration", "0.15s"},
      {kClearButton, "transition-property",
       "color, background-color, border-color, outline-color, text-decoration-color, fill, stroke, "
       "--tw-gradient-from, --tw-gradient-via, --tw-gradient-to"},
      {kHeading, "background-image",
       "linear-gradient(to right, oklch(0.707 0.165 254.623993) 0%, oklch(0.714 0.203 305.503998) 100%)"},
      {kDivider, "background-image",
       "linear-gradient(to right, rgba(0, 0, 0, 0) 0%, oklch(0.373 0.034 259.733002) 50%, rgba(0, 0, 0, 0) 100%)"},
      {"#root", "font-family", "Inter, system-ui, Avenir, Helvetica, Arial, sans-serif"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(computed(c.selector, c.property), "\"" + c.expected + "\"") << c.selector << " " << c.property;
  }
}

}  // namespace
}  // namespace zirfo::test
