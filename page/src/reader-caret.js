// The focus follows a screen reader's own navigation where the page can see it. The reader's
// browse keys (its keys for the next heading, the next link…) move its caret, and with it the
// page's selection, and may leave the focus where it was; Return or Space then goes to the
// focused control: after a Tab to Clear, a Return pressed on the heading the reader had gone to
// would empty every field. So when the selection comes into the link (or another control with
// text of its own), that control takes the focus; when it goes into plain text, Return and Space
// act on nothing until the focus moves. The engine gives a button or the select no text to put
// a caret in, so a reader that goes there moves the focus itself or leaves no trace at all.
// While a field has the focus the selection is the field's own, and the page's own focus moves
// leave no selection behind, so neither is taken for the reader's.
const CONTROLS = "button, a[href], select";
const ACTIVATING_KEYS = ["Enter", "NumpadEnter", "Space"];

// The element the selection starts in or, where it starts between an element's children, the
// child after it.
function elementAtSelection(selection) {
  const node = selection.anchorNode;
  if (node.nodeType !== Node.ELEMENT_NODE) return node.parentElement;
  return node.childNodes[selection.anchorOffset] ?? node;
}

// Starts following; returns how to stop.
export function followReaderCaret(document) {
  // Where the selection stood when the focus last moved: only a move from there is the reader's.
  let atFocus = { node: null, offset: 0 };
  // The control the reader's caret went to since then, null for plain text, or undefined when
  // it has not moved. Read as Return or Space is pressed too, not only when the engine reports
  // the move, which may come after the key.
  const readerPlace = () => {
    const selection = document.getSelection();
    if (!selection || selection.rangeCount === 0) return undefined;
    if (selection.anchorNode === atFocus.node && selection.anchorOffset === atFocus.offset) return undefined;
    return elementAtSelection(selection)?.closest(CONTROLS) ?? null;
  };
  const focusedControl = () => (document.activeElement?.matches(CONTROLS) ? document.activeElement : null);
  const onSelectionChange = () => {
    const focused = focusedControl();
    const control = focused && readerPlace();
    if (control && control !== focused) control.focus();
  };
  const onFocusIn = () => {
    const selection = document.getSelection();
    atFocus = { node: selection?.anchorNode ?? null, offset: selection?.anchorOffset ?? 0 };
  };
  const onKeyDown = (event) => {
    if (ACTIVATING_KEYS.includes(event.code) && focusedControl() && readerPlace() === null) event.preventDefault();
  };
  document.addEventListener("selectionchange", onSelectionChange);
  document.addEventListener("focusin", onFocusIn);
  document.addEventListener("keydown", onKeyDown, true);
  return () => {
    document.removeEventListener("selectionchange", onSelectionChange);
    document.removeEventListener("focusin", onFocusIn);
    document.removeEventListener("keydown", onKeyDown, true);
  };
}
