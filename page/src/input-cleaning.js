// What the number fields let through: ASCII digits, "." and "-", with "," read as a point.
// When an edit leaves more than one point, the last one and everything after it go, once
// per edit, so a second point typed anywhere is refused.
export function cleanNumberText(text) {
  const kept = text.replaceAll(",", ".").replace(/[^0-9.-]/g, "");
  const firstPoint = kept.indexOf(".");
  if (firstPoint === -1 || firstPoint === kept.lastIndexOf(".")) return kept;
  return kept.slice(0, kept.lastIndexOf("."));
}

// Where the caret goes when cleaning changed the text: after the characters before it that
// cleaning kept (a comma turns into the point).
export const caretAfterCleaning = (textBeforeCaret, cleaned) =>
  Math.min(textBeforeCaret.replace(/[^0-9.,-]/g, "").length, cleaned.length);
