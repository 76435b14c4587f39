// The calculator in the real engine: real key presses and clicks into the page's fields,
// read back from the page.

#include <gtest/gtest.h>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "page_tree.hpp"

namespace zirfo::test {
namespace {

using namespace calculator_page;

// How a box and its marker are drawn, as the pinned page tree has them: an editable box in
// the first look, and the Result field's box and marker once IS (D) is calculated.
struct FieldLooks {
  std::string editable_box, result_box, result_marker;
};
const FieldLooks& field_looks() {
  static const FieldLooks looks{page_tree::class_of("dark", "input", "aria-labelledby", "field-a-label"),
                                page_tree::class_of("light, d calculated", "input", "aria-labelledby", "field-d-label"),
                                page_tree::class_of("light, d calculated", "button", "title", "Result Field")};
  return looks;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

class Calculator : public ::testing::Test {
 protected:
  void focus(char key) { calculator_page::focus(host, key); }
  void type_into(char key, const std::string& text) { calculator_page::type_into(host, key, text); }
  void replace(char key, const std::string& text) { calculator_page::replace(host, key, text); }
  std::string values() { return calculator_page::values(host); }

  // Which fields are drawn as the Result field: read-only, out of the Tab order, blue box,
  // blue marker titled "Result Field".
  std::string result_fields() {
    return host.eval(R"([...document.querySelectorAll('#root [role=main] input')].flatMap((input, i) => {
      const marker = input.nextElementSibling;
      return input.readOnly && input.getAttribute('tabindex') === '-1' && marker.title === 'Result Field'
          && input.className === )" +
                     quoted(field_looks().result_box) + R"( && marker.className === )" +
                     quoted(field_looks().result_marker) + R"(
        ? ['abcd'[i]] : [];
    }))");
  }

  std::string focused() {
    return host.eval(R"((() => {
      const active = document.activeElement;
      const inputs = [...document.querySelectorAll('#root [role=main] input')];
      if (inputs.includes(active)) return 'abcd'[inputs.indexOf(active)];
      return active.title || active.tagName;
    })())");
  }

  HostSession host;
};

// The label stands apart from its box (the pinned page tree shows it without "for" and beside
// the box): clicking it does not move the focus there.
TEST_F(Calculator, ClickingALabelDoesNotFocusItsBox) {
  host.click(field('b') + " label");
  host.settle();
  EXPECT_EQ(focused(), "\"BODY\"");
}

TEST_F(Calculator, ThreeTypedValuesGiveTheFourthAndItStaysTheResultField) {
  type_into('a', "2");
  type_into('b', "4");
  EXPECT_EQ(result_fields(), "[]");
  type_into('c', "3");
  EXPECT_EQ(values(), R"(["2","4","3","6"])");
  EXPECT_EQ(result_fields(), R"(["d"])");

  replace('a', "4");
  EXPECT_EQ(values(), R"(["4","4","3","3"])");
  replace('a', "");
  EXPECT_EQ(values(), R"(["","4","3","0"])");
  EXPECT_EQ(result_fields(), R"(["d"])");
  type_into('a', "2");
  EXPECT_EQ(values(), R"(["2","4","3","6"])");

  // The Result field's box takes no typing.
  type_into('d', "9");
  EXPECT_EQ(values(), R"(["2","4","3","6"])");
}

TEST_F(Calculator, NothingIsComputedWhileTheThirdValueReadsAsZero) {
  type_into('a', "2");
  type_into('b', "4");
  for (const auto& [key, shown] : {std::pair{"0", R"(["2","4","0",""])"}, std::pair{".", R"(["2","4","0.",""])"},
                                   std::pair{"5", R"(["2","4","0.5","1"])"}}) {
    type_into('c', key);
    EXPECT_EQ(values(), shown) << "after typing " << key;
  }
  EXPECT_EQ(result_fields(), R"(["d"])");
}

TEST_F(Calculator, SelectingAnotherFieldRecomputesItAndFreesTheOldOne) {
  type_into('a', "2");
  type_into('b', "4");
  type_into('c', "3");
  host.click(marker('c'));
  EXPECT_TRUE(host.wait_for("document.querySelector(`" + box('c') + "`).readOnly"));
  EXPECT_EQ(result_fields(), R"(["c"])");
  EXPECT_EQ(values(), R"(["2","4","3","6"])");
  EXPECT_EQ(
      host.eval("(() => { const d = document.querySelector(`" + box('d') +
                "`); return [d.readOnly, d.getAttribute('tabindex'), d.className, d.nextElementSibling.title]; })()"),
      R"([false,"4",)" + quoted(field_looks().editable_box) + R"(,"Set as Result Field"])");

  replace('d', "8");
  EXPECT_EQ(values(), R"(["2","4","4","8"])");

  // Clicking the Result field's own marker changes nothing.
  host.click(marker('c'));
  host.settle();
  EXPECT_EQ(result_fields(), R"(["c"])");
  EXPECT_EQ(values(), R"(["2","4","4","8"])");
}

TEST_F(Calculator, EditsAreCleanedAsTheyAreTyped) {
  const std::pair<const char*, const char*> typed[] = {
      {"1,5", "1.5"}, {"12a", "12"}, {"12+e", "12"}, {"5-", "5-"}, {"--5", "--5"}, {"1.5.", "1.5"},
  };
  for (const auto& [keys, shown] : typed) {
    replace('a', keys);
    EXPECT_EQ(host.eval("document.querySelector(`" + box('a') + "`).value"), quoted(shown)) << "typed " << keys;
  }

  // A second point typed inside the number cuts the old point and what followed it.
  replace('a', "12.5");
  host.press_key(GDK_KEY_Home);
  host.press_key(GDK_KEY_Right);
  host.press_key(GDK_KEY_period);
  EXPECT_EQ(host.eval("document.querySelector(`" + box('a') + "`).value"), quoted("1.2"));

  // A refused character leaves the caret where it was, so typing goes on in place.
  host.press_key(GDK_KEY_Home);
  host.press_key(GDK_KEY_Right);
  host.type("x7");
  EXPECT_EQ(host.eval("document.querySelector(`" + box('a') + "`).value"), quoted("17.2"));
}

TEST_F(Calculator, StartsInTheFirstBoxAndTabVisitsTheOtherEditableBoxesThenClear) {
  ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector('#root input')"));
  std::vector<std::string> visited{focused()};
  for (int i = 0; i < 4; ++i) {
    host.press_key(GDK_KEY_Tab);
    visited.push_back(focused());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"\"a\"", "\"b\"", "\"c\"", "\"d\"", "\"Clear all\""}));

  type_into('a', "2");
  type_into('b', "4");
  type_into('c', "3");
  focus('a');
  visited.clear();
  for (int i = 0; i < 3; ++i) {
    host.press_key(GDK_KEY_Tab);
    visited.push_back(focused());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"\"b\"", "\"c\"", "\"Clear all\""}));
}

// The Tab order wraps both ways, and after each wrap the keys typed reach the field: before
// the first field Shift+Tab goes to the last stop, the maker's link, and Tab from there comes
// back into the first field (into a box made anew, for the screen reader's sake), with its
// text selected as any Tab into a field selects it.
TEST_F(Calculator, TabWrapsBothWaysAndTypingReachesTheFieldItComesBackTo) {
  ASSERT_TRUE(host.wait_for("document.activeElement === document.querySelector('#root input')"));
  for (const char* typed : {"2", "4"}) {
    host.press_key(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    EXPECT_EQ(focused(), "\"A\"");
    host.press_key(GDK_KEY_Tab);
    EXPECT_EQ(focused(), "\"a\"");
    host.type(typed);
  }
  EXPECT_EQ(values(), R"(["4","","",""])");
  host.press_key(GDK_KEY_Tab);
  host.type("7");
  host.press_key(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  host.type("5");
  EXPECT_EQ(values(), R"(["5","7","",""])");
}

TEST_F(Calculator, ClearEmptiesEveryFieldAndFreesTheResultField) {
  type_into('a', "2");
  type_into('b', "4");
  type_into('c', "3");
  host.click("#root button[title='Clear all']");
  EXPECT_TRUE(host.wait_for("!document.querySelector(`" + box('d') + "`).readOnly"));
  EXPECT_EQ(values(), R"(["","","",""])");
  EXPECT_EQ(result_fields(), "[]");
  EXPECT_EQ(host.eval("[...document.querySelectorAll('#root [role=main] input')].map(i => i.className === " +
                      quoted(field_looks().editable_box) + " && !i.readOnly)"),
            "[true,true,true,true]");

  type_into('b', "4");
  type_into('c', "3");
  type_into('d', "6");
  EXPECT_EQ(values(), R"(["2","4","3","6"])");
  EXPECT_EQ(result_fields(), R"(["a"])");
}

}  // namespace
}  // namespace zirfo::test
