import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  FIELD_KEYS,
  clearAll,
  formatValue,
  fourthProportional,
  initialState,
  isUsable,
  selectResultField,
  setFieldText,
  settle,
  solverPass,
} from "../../page/src/solver.js";

const state = (a, b, c, d, result = null) => ({ values: { a, b, c, d }, result });
const typeAll = (entries) => entries.reduce((s, [key, text]) => setFieldText(s, key, text), initialState);

describe("usable texts", () => {
  const cases = [
    ["12.5", true], ["007", true], [".5", true], ["5.", true], ["-.5", true],
    ["5-", true], ["1-2", true], ["1.2.3", true],
    ["", false], ["-", false], [".", false], ["-.", false], ["--1", false], [".-5", false],
    ["0", false], ["00", false], ["0.0", false], ["-0", false], ["0.-5", false],
    ["1" + "0".repeat(400), true], ["0." + "0".repeat(330) + "1", false],
    ["1e+21", true], ["Infinity", true], ["NaN", false],
  ];
  for (const [text, usable] of cases) {
    test(`«${text.length > 20 ? text.slice(0, 12) + "…" : text}» is ${usable ? "" : "not "}usable`, () => {
      assert.equal(isUsable(text), usable);
    });
  }
});

describe("formatting a computed value", () => {
  const cases = [
    [6, "6"], [-6, "-6"], [-0, "0"], [2.5, "2.5"], [1 / 3, "0.3333"], [2 / 3, "0.6667"],
    [0.03125, "0.0313"], [-0.03125, "-0.0313"], [0.00015, "0.0001"],
    [0.00001, "0"], [-0.00001, "0"], [0.00005, "0.0001"], [-0.00004, "0"],
    [2.9999999999999996, "3"], [123456789012345.67, "123456789012345.67"],
    [123456789012345680000, "123456789012345680000"], [1e21, "1e+21"],
    [1.1805916207174113e21, "1.1805916207174113e+21"],
    [Infinity, "Infinity"], [-Infinity, "-Infinity"], [NaN, "NaN"],
  ];
  for (const [value, text] of cases) {
    test(`${Object.is(value, -0) ? "-0" : value} shows «${text}»`, () => assert.equal(formatValue(value), text));
  }
});

describe("worked examples with d as the target", () => {
  const cases = [
    ["2", "4", "3", "6"], ["3", "1", "1", "0.3333"], ["3", "2", "1", "0.6667"], ["4", "10", "1", "2.5"],
    ["0.1", "0.3", "1", "3"], ["100000", "1", "1", "0"], ["-2", "4", "3", "-6"], ["5-", "1-2", "3", "0.6"],
    ["1", "100000000000", "10000000000", "1e+21"],
  ];
  for (const [a, b, c, d] of cases) {
    test(`${a} : ${b} = ${c} : ${d}`, () => {
      const solved = typeAll([["a", a], ["b", b], ["c", c]]);
      assert.deepEqual(solved, state(a, b, c, d, "d"));
    });
  }
});

describe("the product comes first, the division second", () => {
  // 3 × 20000000000000000 is exact, and so is the quotient's rounding from it; dividing first
  // rounds twice and ends one unit higher (4615384615384616).
  const cases = [
    ["a", [["b", "3"], ["c", "20000000000000000"], ["d", "13"]]],
    ["b", [["a", "3"], ["d", "20000000000000000"], ["c", "13"]]],
    ["c", [["a", "3"], ["d", "20000000000000000"], ["b", "13"]]],
    ["d", [["b", "3"], ["c", "20000000000000000"], ["a", "13"]]],
  ];
  for (const [target, typed] of cases) {
    test(`for ${target}`, () => {
      const solved = typeAll(typed);
      assert.equal(solved.result, target);
      assert.equal(solved.values[target], "4615384615384615");
    });
  }

  test("unless the product of terms inside the double range overflows", () => {
    const e200 = "1" + "0".repeat(200);
    const e300 = "1" + "0".repeat(300);
    assert.deepEqual(typeAll([["a", e200], ["b", e200], ["c", e200]]).values.d, "1e+200");
    assert.deepEqual(typeAll([["a", e200], ["b", "-" + e200], ["c", e200]]).values.d, "-1e+200");
    assert.deepEqual(typeAll([["a", e300], ["b", "1" + "0".repeat(11)], ["d", "1" + "0".repeat(10)]]).values.c, "1e+299");
    // A result beyond the range stays Infinity.
    assert.deepEqual(typeAll([["a", "0.5"], ["b", e300], ["c", e300]]).values.d, "Infinity");
  });
});

describe("choosing and keeping the Result field", () => {
  test("nothing is computed until three fields are usable", () => {
    assert.equal(solverPass(initialState), null);
    assert.deepEqual(typeAll([["a", "2"], ["b", "4"], ["c", "0."]]), state("2", "4", "0.", ""));
    assert.deepEqual(typeAll([["a", "2"], ["b", "4"], ["c", "0.5"]]), state("2", "4", "0.5", "1", "d"));
  });

  test("the Result field stays when an input is emptied and computes again when it returns", () => {
    let s = typeAll([["a", "2"], ["b", "4"], ["c", "3"]]);
    s = setFieldText(s, "a", "4");
    assert.deepEqual(s, state("4", "4", "3", "3", "d"));
    s = setFieldText(s, "a", "");
    assert.deepEqual(s, state("", "4", "3", "0", "d"));
    s = setFieldText(s, "a", "2");
    assert.deepEqual(s, state("2", "4", "3", "6", "d"));
  });

  test("the one unusable field becomes the Result field, whatever it held", () => {
    assert.deepEqual(typeAll([["a", "2"], ["b", "4"], ["d", "6"]]), state("2", "4", "3", "6", "c"));
    assert.deepEqual(typeAll([["a", "0"], ["b", "4"], ["c", "3"], ["d", "6"]]), state("2", "4", "3", "6", "a"));
    assert.deepEqual(typeAll([["a", "2"], ["b", "4"], ["c", "-"], ["d", "6"]]), state("2", "4", "3", "6", "c"));
  });

  test("selecting a field without three inputs shows 0, or keeps it empty", () => {
    const typed = typeAll([["a", "2"], ["c", "4"]]);
    assert.deepEqual(selectResultField(typed, "c"), state("2", "", "0", "", "c"));
    assert.deepEqual(selectResultField(typed, "d"), state("2", "", "4", "", "d"));
  });

  test("selecting the current Result field changes nothing at all", () => {
    const solved = typeAll([["a", "2"], ["b", "4"], ["c", "3"]]);
    assert.equal(selectResultField(solved, "d"), solved);
  });

  test("selecting another field recomputes it and frees the old one", () => {
    let s = selectResultField(typeAll([["a", "2"], ["b", "4"], ["c", "3"]]), "c");
    assert.deepEqual(s, state("2", "4", "3", "6", "c"));
    s = setFieldText(s, "d", "8");
    assert.deepEqual(s, state("2", "4", "4", "8", "c"));
  });

  test("clear returns to the start and the next three values choose anew", () => {
    const cleared = clearAll();
    assert.deepEqual(cleared, initialState);
    assert.deepEqual(
      [["b", "4"], ["c", "3"], ["d", "6"]].reduce((s, [k, t]) => setFieldText(s, k, t), cleared),
      state("2", "4", "3", "6", "a"),
    );
  });

  test("a computed exponent text is usable when another field becomes the Result field", () => {
    const big = typeAll([["a", "1"], ["b", "100000000000"], ["c", "10000000000"]]);
    assert.deepEqual(selectResultField(big, "a"), state("1", "100000000000", "10000000000", "1e+21", "a"));
  });

  test("a computed text equal to the unusable text it replaces still makes its field the Result field", () => {
    // 1 × 1 ÷ 100000 rounds to "0", which "d" already holds: only the Result field changes.
    assert.deepEqual(typeAll([["d", "0"], ["a", "100000"], ["b", "1"], ["c", "1"]]), state("100000", "1", "1", "0", "d"));
  });

  test("texts beyond the double range compute Infinity, 0 and NaN and the passes still end", () => {
    const huge = "9".repeat(400);
    assert.deepEqual(typeAll([["a", "1"], ["b", huge], ["c", "2"]]).values.d, "Infinity");
    assert.deepEqual(typeAll([["a", "1"], ["b", "-" + huge], ["c", "2"]]).values.d, "-Infinity");
    assert.deepEqual(typeAll([["a", huge], ["b", "1"], ["c", "2"]]).values.d, "0");
    assert.deepEqual(typeAll([["a", huge], ["b", huge], ["c", huge]]).values.d, "NaN");
    const nan = typeAll([["a", huge], ["b", huge], ["c", huge]]);
    // "NaN" is not usable, so a field chosen next has only two inputs.
    assert.deepEqual(selectResultField(nan, "a").values, { a: "0", b: huge, c: huge, d: "NaN" });
  });
});

test("an edit that keeps the text still gives a new state, so the page redraws the box", () => {
  const typed = typeAll([["a", "12"]]);
  const again = setFieldText(typed, "a", "12");
  assert.notEqual(again, typed);
  assert.deepEqual(again, typed);
});

// A small seeded generator, so that a failure can be replayed.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test("random edits and selections take at most two passes each and never cycle", () => {
  const random = generator(20240517);
  const pick = (items) => items[Math.floor(random() * items.length)];
  const texts = ["", "0", "-", ".", "1", "2", "3", "-4", "0.5", "7.25", "1e+21", "12.5", "5-", "1-2",
    "0.0001", "100000", "9".repeat(320), "-0", "Infinity", "NaN", "0.3"];

  for (let run = 0; run < 300; run += 1) {
    let current = initialState;
    for (let step = 0; step < 40; step += 1) {
      const key = pick(FIELD_KEYS);
      const roll = random();
      let changed;
      if (roll < 0.2) {
        if (current.result === key) continue;
        changed = { values: current.values, result: key };
      } else if (roll < 0.25) {
        changed = initialState;
      } else if (current.result === key) {
        continue; // the Result field's box is read-only
      } else {
        changed = { values: { ...current.values, [key]: pick(texts) }, result: current.result };
      }

      const seen = [JSON.stringify(changed)];
      let passes = 0;
      let next = changed;
      for (let pass = solverPass(next); pass !== null && passes < 5; pass = solverPass(next)) {
        passes += 1;
        next = pass;
        assert.ok(!seen.includes(JSON.stringify(next)), "a pass returned to an earlier state");
        seen.push(JSON.stringify(next));
      }
      assert.ok(passes <= 1, `a change made ${passes} changing passes: ${seen.join(" -> ")}`);
      const settled = settle(changed);
      assert.ok(settled.passes <= 2);
      assert.deepEqual(settled.state, next);
      current = next;
    }
  }
});

test("dividing first changes only the results whose product overflows while every term is finite", () => {
  const random = generator(1);
  // Any double: a random sign, 52 random bits of mantissa and an exponent from the smallest
  // subnormal to the largest finite number; now and then an infinite term or a plain integer.
  const anyDouble = () => {
    const roll = random();
    if (roll < 0.02) return random() < 0.5 ? Infinity : -Infinity;
    if (roll < 0.1) return Math.floor(random() * 100) + 1;
    const magnitude = (1 + random()) * 2 ** (Math.floor(random() * 2098) - 1074);
    return random() < 0.5 ? -magnitude : magnitude;
  };
  let changed = 0;
  for (let i = 0; i < 200000; i += 1) {
    const [x, y, z] = [anyDouble(), anyDouble(), anyDouble()];
    if (x === 0 || y === 0 || z === 0) continue; // zero is never usable
    const productFirst = (x * y) / z;
    const value = fourthProportional(x, y, z);
    const overflows = !Number.isFinite(x * y) && [x, y, z].every(Number.isFinite);
    if (!overflows) {
      assert.ok(Object.is(value, productFirst), `${x} × ${y} ÷ ${z}: ${value}, not ${productFirst}`);
      continue;
    }
    changed += 1;
    // The exact quotient's magnitude, from the exponents: well inside the range, the result is finite.
    const log2 = Math.log2(Math.abs(x)) + Math.log2(Math.abs(y)) - Math.log2(Math.abs(z));
    if (log2 < 1023) assert.ok(Number.isFinite(value), `${x} × ${y} ÷ ${z} gave ${value}`);
    if (log2 > 1025) assert.equal(Math.abs(value), Infinity, `${x} × ${y} ÷ ${z} gave ${value}`);
  }
  assert.ok(changed > 1000, `only ${changed} overflowing products were tried`);
});
