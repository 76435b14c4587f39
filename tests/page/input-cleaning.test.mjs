import assert from "node:assert/strict";
import { test } from "node:test";

import { cleanNumberText } from "../../page/src/input-cleaning.js";

test("edits keep digits, points and minus signs, with a comma read as a point", () => {
  const cases = [
    ["1,5", "1.5"], ["12a", "12"], [" 1 000,50 ", "1000.50"], ["1.234,56", "1.234"],
    ["1.5.", "1.5"], ["1.2.5", "1.2"], ["1.2.3.4", "1.2.3"], ["1,2,3", "1.2"],
    ["12+", "12"], ["12e", "12"], ["5-", "5-"], ["--5", "--5"], ["007", "007"],
    ["abc", ""], ["", ""], ["\u22125\u2013", "5"], ["\u0661\u0662", ""], ["1e+215", "1215"],
  ];
  for (const [typed, kept] of cases) assert.equal(cleanNumberText(typed), kept, `«${typed}»`);
});
