// Reads a pasted or dropped text as one number written the way people write numbers: with
// digit groups, a decimal comma, a typographic minus sign, an exponent, or in the digits of
// another script. The answer is the number as a field holds it (ASCII digits, "." for the
// decimal mark, a leading "-"), or null when the text is anything else; such a text is left
// to the cleaning that every edit gets (input-cleaning.js).
//
// The rules, for a text with leading and trailing white space removed:
// - An optional sign first: "+", or "-" in any of its forms (the minus sign, the dashes and
//   hyphens written for it, the small and full-width forms).
// - Digits of any script that has decimal digits, mixed with separators. A "." or "," (also
//   full-width) and the Arabic decimal separator can mark the decimal part; apostrophes,
//   spaces of every width and the Arabic thousands separator can only group digits.
// - The last separator is the decimal mark when it can be one and occurs only once. Every
//   separator before it must then be one and the same grouping mark, in groups of three
//   (first group one to three digits) or in the Indian grouping (groups of two before the
//   last three), the first group not starting with 0. So "1,000.5", "1.000,5", "1'000.5" and
//   "1 000,5" all read 1000.5, and "1,000,000" reads one million.
// - A single "." or "," is always the decimal mark, also where it could group thousands:
//   "1,000" reads 1.000, as the cleaning of typed text has it.
// - Then an optional exponent: "e" or "E", an optional sign and one to three digits; the
//   number is written out in full ("1e3" gives 1000, "2.5E-4" gives 0.00025). A longer
//   exponent is not read, as its number would be written out with a thousand digits or more.
// Without an exponent the digits stay as they were written: leading zeros, trailing zeros of
// the fraction, a leading or trailing decimal mark (".5", "5.").

const MINUS_SIGNS = new Set(["-", "\u2010", "\u2011", "\u2012", "\u2013", "\u2212", "\uFE63", "\uFF0D"]);
const PLUS_SIGNS = new Set(["+", "\uFF0B"]);

// Each separator's kind: the same kind may group digits or mark the decimal part where
// `decimal` says it can.
const SEPARATORS = new Map([
  [".", { kind: "point", decimal: true }],
  ["\uFF0E", { kind: "point", decimal: true }],
  [",", { kind: "comma", decimal: true }],
  ["\uFF0C", { kind: "comma", decimal: true }],
  ["\u066B", { kind: "arabic decimal", decimal: true }],
  ["'", { kind: "apostrophe", decimal: false }],
  ["\u2019", { kind: "apostrophe", decimal: false }],
  [" ", { kind: "space", decimal: false }],
  ["\u00A0", { kind: "space", decimal: false }],
  ["\u2009", { kind: "space", decimal: false }],
  ["\u202F", { kind: "space", decimal: false }],
  ["\u066C", { kind: "arabic group", decimal: false }],
]);

const DECIMAL_DIGIT = /^\p{Nd}$/u;
const isDecimalDigit = (char) => DECIMAL_DIGIT.test(char);

// Unicode encodes every script's decimal digits as runs of ten, zero to nine, some runs
// directly after another: a digit's value is its distance from the start of its block, modulo ten.
function asciiDigit(char) {
  const code = char.codePointAt(0);
  let zero = code;
  while (isDecimalDigit(String.fromCodePoint(zero - 1))) zero--;
  return String((code - zero) % 10);
}

// The sign of a text and the rest of it.
function splitSign(text) {
  const first = String.fromCodePoint(text.codePointAt(0) ?? 0);
  if (MINUS_SIGNS.has(first)) return { negative: true, rest: text.slice(first.length) };
  if (PLUS_SIGNS.has(first)) return { negative: false, rest: text.slice(first.length) };
  return { negative: false, rest: text };
}

// The exponent's value, 0 without one, or null when the text after "e" is no exponent.
function readExponent(text) {
  if (text === undefined) return 0;
  const { negative, rest } = splitSign(text);
  const digits = [...rest];
  if (digits.length === 0 || digits.length > 3 || !digits.every(isDecimalDigit)) return null;
  const value = Number(digits.map(asciiDigit).join(""));
  return negative ? -value : value;
}

// Whether groups of ASCII digits (the integer part split at its grouping marks) are grouped
// as numbers are: the last group three digits, those before it three (or two, in the Indian
// grouping) each, the first one to that many and not starting with 0.
function isValidGrouping(groups) {
  const [first, ...others] = groups;
  const last = others.at(-1);
  if (last.length !== 3 || first.length === 0 || first.startsWith("0")) return false;
  const middle = others.slice(0, -1);
  return [3, 2].some((size) => first.length <= size && middle.every((group) => group.length === size));
}

// The integer and fraction digits (ASCII) of a mantissa, `hasMark` telling whether a decimal
// mark was written; null when the mantissa is not one number.
function readMantissa(text) {
  const chars = [...text];
  if (!chars.every((char) => isDecimalDigit(char) || SEPARATORS.has(char))) return null;
  const separators = chars.flatMap((char, index) => (SEPARATORS.has(char) ? [{ index, ...SEPARATORS.get(char) }] : []));
  if (separators.length === chars.length) return null; // not a digit in it

  const last = separators.at(-1);
  const isDecimalMark =
    last !== undefined && last.decimal && separators.filter((separator) => separator.kind === last.kind).length === 1;
  const integerEnd = isDecimalMark ? last.index : chars.length;
  const groupMarks = isDecimalMark ? separators.slice(0, -1) : separators;
  if (groupMarks.some((mark) => mark.kind !== groupMarks[0].kind)) return null;

  const digitsOf = (part) => part.map(asciiDigit).join("");
  const groups = [];
  let groupStart = 0;
  for (const mark of groupMarks) {
    groups.push(digitsOf(chars.slice(groupStart, mark.index)));
    groupStart = mark.index + 1;
  }
  groups.push(digitsOf(chars.slice(groupStart, integerEnd)));
  if (groups.length > 1 && !isValidGrouping(groups)) return null;
  const fraction = isDecimalMark ? digitsOf(chars.slice(integerEnd + 1)) : "";
  return { integer: groups.join(""), fraction, hasMark: isDecimalMark };
}

// The digits with the decimal mark moved `exponent` places to the right, in full.
function shiftDecimalMark({ integer, fraction }, exponent) {
  const digits = integer + fraction;
  const point = integer.length + exponent;
  let whole, decimals;
  if (point <= 0) {
    whole = "0";
    decimals = "0".repeat(-point) + digits;
  } else if (point >= digits.length) {
    whole = digits + "0".repeat(point - digits.length);
    decimals = "";
  } else {
    whole = digits.slice(0, point);
    decimals = digits.slice(point);
  }
  whole = whole.replace(/^0+(?=.)/, "");
  return decimals === "" ? whole : `${whole}.${decimals}`;
}

export function readPastedNumber(text) {
  const { negative, rest } = splitSign(text.trim());
  const [mantissaText, exponentText, ...more] = rest.split(/[eE]/);
  if (more.length > 0) return null;
  const exponent = readExponent(exponentText);
  const mantissa = readMantissa(mantissaText);
  if (exponent === null || mantissa === null) return null;

  const sign = negative ? "-" : "";
  if (exponentText !== undefined) return sign + shiftDecimalMark(mantissa, exponent);
  return sign + mantissa.integer + (mantissa.hasMark ? "." : "") + mantissa.fraction;
}
