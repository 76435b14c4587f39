import assert from "node:assert/strict";
import { test } from "node:test";

import { readPastedNumber } from "../../page/src/pasted-number.js";

test("a pasted text that is one number in a common notation reads as that number", () => {
  const cases = [
    // Digit groups beside a decimal mark, either way round; grouping marks of every kind.
    ["1,000.50", "1000.50"], ["1.000,50", "1000.50"], ["1'000,50", "1000.50"], ["1\u2019000.5", "1000.5"],
    ["1 000,50", "1000.50"], [" 1 000,50 ", "1000.50"], ["1\u202F000,5", "1000.5"], ["1\u00A0000\u00A0000", "1000000"],
    ["1.234,56", "1234.56"], ["1,000,000", "1000000"], ["1.000.000", "1000000"], ["12 345 678.9", "12345678.9"],
    ["1'000", "1000"], ["1 000", "1000"], ["1,00,000", "100000"], ["12,34,567.8", "1234567.8"],
    // One "." or "," is the decimal mark, also where it could group thousands.
    ["1,5", "1.5"], ["1,000", "1.000"], ["1.000", "1.000"], ["1234,567", "1234.567"], ["0,500", "0.500"],
    // Signs, and the digits as written.
    ["\u22123", "-3"], ["\u20135", "-5"], ["\uFF0D7", "-7"], ["+5", "5"], ["-.5", "-.5"], [",5", ".5"], ["5.", "5."],
    ["007", "007"], ["  4 ", "4"], ["42\n", "42"],
    // Exponents, written out in full.
    ["1e3", "1000"], ["2.5E-4", "0.00025"], ["1e+3", "1000"], ["-1.5e2", "-150"], ["12e-1", "1.2"], ["1.50e1", "15.0"],
    ["0.5e1", "5"], ["1,5e3", "1500"], ["1e\u22123", "0.001"], ["1e999", "1" + "0".repeat(999)],
    // Digits of other scripts, and their own marks.
    ["\uFF13", "3"], ["\u0661\u0662\u0663", "123"], ["\u0661\u066C\u0662\u0663\u0664\u066B\u0665", "1234.5"],
    ["\uFF11\uFF0C\uFF10\uFF10\uFF10\uFF0E\uFF15", "1000.5"], ["\u0967\u0968\u0969", "123"], ["\u06F4\u06F2", "42"],
    ["\u{1D7D9}\u{1D7DA}", "12"],
  ];
  for (const [pasted, number] of cases) assert.equal(readPastedNumber(pasted), number, `«${pasted}»`);
});

test("any other text is no number here and is left to the cleaning of edits", () => {
  const cases = [
    "0x1F", "1'000,50 CHF", "12a", "abc", "", "  ", "-", ".", ",5,", "--5", "5-", "1-2", "Infinity", "NaN",
    // Separators that do not group as numbers are grouped.
    "1,2,3", "1.2.3.4", "1.5.", "1 2", "1'00", "1,2345,678", "0,000,001", "1.000 000,5", "1,000'000", "'5", "1,000,50",
    // Exponents that are none, or too long to write out.
    "1e", "e3", "1e1000", "1e3e3", "1e1.5",
  ];
  for (const pasted of cases) assert.equal(readPastedNumber(pasted), null, `«${pasted}»`);
});
