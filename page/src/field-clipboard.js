// How the number fields meet the clipboard and drops. The engine copies a selection in an
// editable field as text by itself; what it does not do well is mended here:
// - The Result field cannot be selected (select-none), and the engine's own copy there puts
//   only its private data on the clipboard, which no other program can paste: a copy in the
//   Result field puts the field's whole text there as plain text instead.
// - A copy with nothing selected would do the same anywhere on the page and so wipe out what
//   the user had on the clipboard: such a copy is stopped, and the clipboard keeps its text.
// - A pasted or dropped text that reads as one number (pasted-number.js) goes in as that
//   number; any other text goes in as it is, and is cleaned as every edit is. The page puts
//   it in itself, cleaned, with one change of the box's text: the engine's own editing of a
//   box takes seconds for a few hundred kilobytes, long enough to be taken for a page that
//   hangs. A paste that would leave the field longer than PASTE_LIMIT is refused.
import { caretAfterCleaning, cleanNumberText } from "./input-cleaning.js";
import { readPastedNumber } from "./pasted-number.js";

// The longest text a paste or drop may leave in a field. Every number the fields compute with
// (a double) fits written out in full: the largest has 309 integer digits, the smallest
// normal one 307 zeros after the point before its 17 significant digits.
export const PASTE_LIMIT = 400;
// Cleaning never makes a text longer, and a text 16 times the limit is no number as people
// write one, even with a space between its digits: it is refused unread.
const LONGEST_READ = 16 * PASTE_LIMIT;

// For the Result field's `copy`. (The engine offers Copy there, in the context menu too, also
// while nothing is selected.)
export function copyWholeText(event) {
  const text = event.currentTarget.value;
  if (text !== "") event.clipboardData.setData("text/plain", text);
  // Without data, a copy whose default is prevented leaves the clipboard as it was.
  event.preventDefault();
}

// The text a copy would take: the selected part of the focused field, or else the page's
// selection.
function selectedText() {
  const focused = document.activeElement;
  if (typeof focused?.selectionStart !== "number") return document.getSelection()?.toString() ?? "";
  return focused.value.slice(focused.selectionStart, focused.selectionEnd);
}

// For the document's `copy`, after the fields' own handlers.
export function keepClipboardOnEmptyCopy(event) {
  if (!event.defaultPrevented && selectedText() === "") event.preventDefault();
}

// The edit that pasting or dropping `pasted` over the box's `value` from `start` to `end`
// makes: the field's new text, cleaned, and where the caret goes; null when the paste is
// refused and the field keeps its text.
export function pastedEdit(value, start, end, pasted) {
  if (pasted.length > LONGEST_READ) return null;
  const before = value.slice(0, start) + (readPastedNumber(pasted) ?? pasted);
  const text = cleanNumberText(before + value.slice(end));
  if (text.length > PASTE_LIMIT) return null;
  return { text, caret: caretAfterCleaning(before, text) };
}

// Puts a pasted or dropped text into the box as pastedEdit says, and reports the edit through
// `onChange` as every edit is.
function insertIntoBox(box, pasted, onChange) {
  const edit = pastedEdit(box.value, box.selectionStart, box.selectionEnd, pasted);
  if (edit === null) return;
  box.value = edit.text;
  box.setSelectionRange(edit.caret, edit.caret);
  onChange(edit.text);
}

// For a field's `paste`: taken here, before the engine reads the text into a document fragment
// of its own, which alone takes a second for a megabyte.
export function takePaste(event, onChange) {
  event.preventDefault();
  insertIntoBox(event.currentTarget, event.clipboardData?.getData("text/plain") ?? "", onChange);
}

const PASTED_INPUT = new Set(["insertFromPaste", "insertFromDrop"]);

// For a field's `beforeinput`: a drop (whose place in the text only the engine knows by then),
// or a paste that came without a paste event, is made here before the engine edits the box.
export function takePastedInput(event, onChange) {
  if (!PASTED_INPUT.has(event.inputType)) return;
  event.preventDefault();
  insertIntoBox(event.currentTarget, event.data ?? event.dataTransfer?.getData("text/plain") ?? "", onChange);
}
