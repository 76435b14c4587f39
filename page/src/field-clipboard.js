// How the number fields meet the clipboard and drops. The engine copies a selection in an
// editable field as text by itself; what it does not do well is mended here:
// - The Result field cannot be selected (select-none), and the engine's own copy there puts
//   only its private data on the clipboard, which no other program can paste: a copy in the
//   Result field puts the field's whole text there as plain text instead.
// - A copy with nothing selected would do the same anywhere on the page and so wipe out what
//   the user had on the clipboard: such a copy is stopped, and the clipboard keeps its text.
// - A pasted or dropped text that reads as one number (pasted-number.js) goes in as that
//   number; any other text goes in as it is, and is cleaned as every edit is.
import { readPastedNumber } from "./pasted-number.js";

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

const PASTED_INPUT = new Set(["insertFromPaste", "insertFromDrop"]);

// For a field's `beforeinput`: a pasted or dropped number is inserted in its written-out form
// instead, where the text would have gone, as typed text is; the edit then takes the way of
// typing (its input event and its cleaning).
export function insertPastedNumber(event) {
  if (!PASTED_INPUT.has(event.inputType)) return;
  const number = readPastedNumber(event.data ?? event.dataTransfer?.getData("text/plain") ?? "");
  if (number === null) return;
  event.preventDefault();
  document.execCommand("insertText", false, number);
}
