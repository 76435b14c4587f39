import assert from "node:assert/strict";
import { test } from "node:test";

import { PASTE_LIMIT, pastedEdit } from "../../page/src/field-clipboard.js";

test("a paste replaces the selection, cleaned, with the caret after what it put in", () => {
  const cases = [
    // value, selection, pasted -> text, caret
    ["", 0, 0, "1 000,50", "1000.50", 7],
    ["12", 1, 1, "3", "132", 2],
    ["12", 0, 2, "\u22127", "-7", 2],
    ["5", 1, 1, "abc", "5", 1],
    ["1.5", 3, 3, "2.5", "1.52", 4],
    ["9", 0, 0, "1e3", "10009", 4],
    ["", 0, 0, "7".repeat(PASTE_LIMIT), "7".repeat(PASTE_LIMIT), PASTE_LIMIT],
  ];
  for (const [value, start, end, pasted, text, caret] of cases) {
    assert.deepEqual(pastedEdit(value, start, end, pasted), { text, caret }, `«${pasted}» into «${value}»`);
  }
});

test("a paste that would leave the field longer than the limit is refused, however long", () => {
  for (const [value, pasted] of [
    ["", "7".repeat(PASTE_LIMIT + 1)],
    ["12", "7".repeat(PASTE_LIMIT - 1)],
    ["", "1e999"],
    ["", "4".repeat(1 << 20)],
    ["", " ".repeat(10 << 20)],
  ]) {
    assert.equal(pastedEdit(value, value.length, value.length, pasted), null, `${pasted.length} characters`);
  }
});
