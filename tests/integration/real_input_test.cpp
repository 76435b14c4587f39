// The harness delivers real input: key presses and clicks go through GTK's event dispatch
// into the engine, where the page sees trusted events, exactly as from a keyboard and mouse.

#include <gtest/gtest.h>

#include "harness.hpp"

namespace zirfo::test {

// Each test gets a fresh page holding two text inputs, whose listeners append every keydown and
// click to one shared array, `seen`. The tests drive the inputs through the host, then read back
// values, focus and that array. A scripted event would be logged as 'untrusted' and break the
// exact comparison.
class RealInput : public ::testing::Test {
 protected:
  void SetUp() override {
    host.run(R"(
      window.seen = [];
      for (const id of ['first', 'second']) {
        const input = document.createElement('input');
        input.id = id;
        input.style.cssText = 'position:fixed;left:20px;width:200px;height:30px;top:' + (id === 'first' ? 20 : 80) + 'px';
        input.addEventListener('keydown', e => seen.push(e.isTrusted ? e.key : 'untrusted'));
        input.addEventListener('click', e => seen.push(e.isTrusted ? 'click:' + id : 'untrusted'));
        document.body.append(input);
      })");
  }
  HostSession host;
};

TEST_F(RealInput, ClickFocusesAndTypedKeysReachTheField) {
  host.click("#first");
  host.type("-1.5a");
  EXPECT_EQ(host.eval("document.activeElement.id"), "\"first\"");
  EXPECT_EQ(host.eval("document.getElementById('first').value"), "\"-1.5a\"");
  // Both kinds of event share the array, so this also checks order: the click first, then one
  // keydown per typed character.
  EXPECT_EQ(host.eval("seen"), R"(["click:first","-","1",".","5","a"])");
}

TEST_F(RealInput, TabAndBackspaceActLikeTheKeyboard) {
  host.click("#first");
  host.type("12");
  host.press_key(GDK_KEY_BackSpace);
  host.press_key(GDK_KEY_Tab);
  host.type("7");
  // Backspace cuts "12" to "1"; the 7 lands in the second field through Tab alone, as nothing
  // clicks it.
  EXPECT_EQ(host.eval("[document.getElementById('first').value, document.getElementById('second').value]"),
            R"(["1","7"])");
  EXPECT_EQ(host.eval("document.activeElement.id"), "\"second\"");
}

TEST_F(RealInput, PointerMovementProducesHover) {
  host.run("document.getElementById('second').addEventListener('mouseenter', () => seen.push('enter'))");
  // The second input starts at (20, 80) and is at least 200 by 30, so (100, 95) falls inside it.
  host.move_pointer(100, 95);
  EXPECT_TRUE(host.wait_for("seen.includes('enter') && document.getElementById('second').matches(':hover')"));
}

}  // namespace zirfo::test
