// The calculator in the real engine: real key presses and clicks into the page's fields,
// read back from the page.

#include <gtest/gtest.h>

#include "calculator_page.hpp"
#include "harness.hpp"

namespace zirfo::test {
namespace {

using namespace calculator_page;

const std::string kEditableBox =
    "w-full px-4 py-3 rounded-xl outline-none transition-all duration-300 font-medium text-lg bg-gray-100 "
    "dark:bg-black/20 hover:bg-gray-200 hover:dark:bg-black/40 focus:ring-2 focus:ring-blue-500/50 focus:bg-white "
    "focus:dark:bg-black/60 text-gray-900 dark:text-gray-100";
const std::string kResultBox =
    "w-full px-4 py-3 rounded-xl outline-none duration-300 font-medium text-lg hover:bg-gray-200 "
    "hover:dark:bg-black/40 focus:ring-2 focus:ring-blue-500/50 focus:bg-white focus:dark:bg-black/60 "
    "text-blue-600 dark:text-blue-400 ring-2 ring-blue-500/30 bg-blue-50/50 dark:bg-blue-500/10 cursor-default "
    "select-none transition-none";
const std::string kPlainMarker =
    "absolute -right-2 -top-2 w-4 h-4 rounded-full transition-all duration-300 outline-none z-10 bg-gray-300 "
    "dark:bg-gray-600 hover:bg-gray-400 dark:hover:bg-gray-500 cursor-pointer scale-100 hover:scale-110";
const std::string kResultMarker =
    "absolute -right-2 -top-2 w-4 h-4 rounded-full transition-all duration-300 outline-none z-10 bg-blue-500 "
    "shadow-[0_0_10px_rgba(59,130,246,0.5)] scale-110 cursor-default";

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
    return host.eval(R"([...document.querySelectorAll('#root .grid input')].flatMap((input, i) => {
      const marker = input.nextElementSibling;
      return input.readOnly && input.getAttribute('tabindex') === '-1' && marker.title === 'Result Field'
          && input.className === )" +
                     quoted(kResultBox) + R"( && marker.className === )" + quoted(kResultMarker) + R"(
        ? ['abcd'[i]] : [];
    }))");
  }

  std::string focused() {
    return host.eval(R"((() => {
      const active = document.activeElement;
      const inputs = [...document.querySelectorAll('#root .grid input')];
      if (inputs.includes(active)) return 'abcd'[inputs.indexOf(active)];
      return active.title || active.tagName;
    })())");
  }

  HostSession host;
};

TEST_F(Calculator, FieldsAreDrawnAsLabelBoxAndMarker) {
  EXPECT_EQ(host.eval(R"([...document.querySelectorAll('#root .grid > *')].map(e => e.tagName + '.' + e.className))"),
            R"(["DIV.flex flex-col gap-1.5 w-full","DIV.text-2xl font-light text-gray-400 dark:text-gray-600 mt-5",)"
            R"("DIV.flex flex-col gap-1.5 w-full","DIV.col-span-3 h-px bg-gradient-to-r from-transparent via-gray-200 )"
            R"(dark:via-gray-700 to-transparent my-2","DIV.flex flex-col gap-1.5 w-full",)"
            R"("DIV.text-2xl font-light text-gray-400 dark:text-gray-600 mt-5","DIV.flex flex-col gap-1.5 w-full"])");
  EXPECT_EQ(host.eval("document.querySelector('#root .grid').className"),
            quoted("grid grid-cols-[1fr_auto_1fr] gap-4 items-center mb-4"));
  EXPECT_EQ(host.eval("[...document.querySelectorAll('#root .grid > div:not(.w-full)')].map(e => e.textContent)"),
            R"(["=","","="])");

  // The label stands apart from the box: no "for", and the box is not inside it.
  EXPECT_EQ(host.eval("(() => { const f = document.querySelector(`" + field('a') + R"(`);
      const [label, holder] = f.children; const [input, button] = holder.children;
      return [f.childElementCount, label.tagName, label.hasAttribute('for'), label.textContent, label.className,
              holder.className, input.getAttribute('type'), input.getAttribute('inputmode'),
              input.getAttribute('placeholder'), input.hasAttribute('readonly'), input.getAttribute('tabindex'),
              button.hasAttribute('type'), button.getAttribute('tabindex'), button.innerHTML, button.title,
              input.className, button.className]; })())"),
            std::string(R"~([2,"LABEL",false,"IF (A)","text-xs font-semibold tracking-wide text-gray-500 )~") +
                R"(dark:text-gray-400 uppercase ml-1","relative","text","decimal","0",false,"1",false,"-1","",)" +
                R"("Set as Result Field",)" + quoted(kEditableBox) + "," + quoted(kPlainMarker) + "]");
  EXPECT_EQ(host.eval("[...document.querySelectorAll('#root .grid input')].map(i => i.getAttribute('tabindex'))"),
            R"(["1","2","3","4"])");
  // Clicking the label does not focus the box.
  host.click(field('b') + " label");
  pump_for(200ms);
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
      R"([false,"4",)" + quoted(kEditableBox) + R"(,"Set as Result Field"])");

  replace('d', "8");
  EXPECT_EQ(values(), R"(["2","4","4","8"])");

  // Clicking the Result field's own marker changes nothing.
  host.click(marker('c'));
  pump_for(200ms);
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

TEST_F(Calculator, PastedTextIsCleanedLikeTypedText) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  for (const auto& [pasted, shown] : {std::pair{"1.234,56", "1.234"}, std::pair{" 1 000,50 ", "1000.50"},
                                      std::pair{"1,2,3", "1.2"}, std::pair{"abc", ""}}) {
    gtk_clipboard_set_text(clipboard, pasted, -1);
    replace('b', "");
    host.press_key(GDK_KEY_v, GDK_CONTROL_MASK);
    EXPECT_TRUE(host.wait_for("document.querySelector(`" + box('b') + "`).value === " + quoted(shown), 5s))
        << "pasted «" << pasted << "» shows " << host.eval("document.querySelector(`" + box('b') + "`).value");
  }
}

TEST_F(Calculator, TabVisitsTheEditableBoxesThenClear) {
  std::vector<std::string> visited;
  for (int i = 0; i < 5; ++i) {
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

TEST_F(Calculator, ClearEmptiesEveryFieldAndFreesTheResultField) {
  type_into('a', "2");
  type_into('b', "4");
  type_into('c', "3");
  host.click("#root button[title='Clear all']");
  EXPECT_TRUE(host.wait_for("!document.querySelector(`" + box('d') + "`).readOnly"));
  EXPECT_EQ(values(), R"(["","","",""])");
  EXPECT_EQ(result_fields(), "[]");
  EXPECT_EQ(host.eval("[...document.querySelectorAll('#root .grid input')].map(i => i.className === " +
                      quoted(kEditableBox) + " && !i.readOnly)"),
            "[true,true,true,true]");

  type_into('b', "4");
  type_into('c', "3");
  type_into('d', "6");
  EXPECT_EQ(values(), R"(["2","4","3","6"])");
  EXPECT_EQ(result_fields(), R"(["a"])");
}

}  // namespace
}  // namespace zirfo::test
