// When the fields' text boxes are made anew, so that a screen reader reads each field afresh.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";

import { controlIndex, focusControlAt, focusedPlace, tabDestination } from "./keyboard.js";
import { fieldLabelId } from "./number-field.jsx";
import { FIELD_KEYS } from "./solver.js";

const fieldOf = (control) => FIELD_KEYS.find((key) => control?.getAttribute("aria-labelledby") === fieldLabelId(key));

// The fields a screen reader would misread unless their boxes were made anew:
// - The reader keeps its caret in the field that last held the focus, also while the focus is
//   on a control with no caret of its own such as the link, and takes the keyboard coming back
//   into that field for no move at all: it stays silent and keeps its browse keys, so digits
//   typed there become its commands, or it speaks only the selected text, and where-am-I names
//   the field before. So a Tab or Shift+Tab into a field that another of the page's controls
//   took the focus from goes into a new box for it, its text selected as a Tab selects it. The
//   old box never gets the focus: the reader, still catching up with the events before, would
//   take the focus on a box that is gone by then for a focus on nothing, and the page itself.
//   A click leaves the box as it is, the caret where it points.
// - It keeps the read-only state of a field that was the Result field, so that field's box is
//   made anew when it stops being the Result field, its focus kept.
export function useBoxGenerations(result) {
  const generations = useRef({ a: 0, b: 0, c: 0, d: 0 });
  const shownResult = useRef(result);
  // Where the focus goes once the boxes are made anew: a control's place and, for a text box,
  // its selection.
  const focusAfterDrawing = useRef(null);
  const [, redraw] = useState(0);
  if (result !== shownResult.current) {
    const former = shownResult.current;
    shownResult.current = result;
    if (former !== null) {
      generations.current[former] += 1;
      focusAfterDrawing.current ??= focusedPlace(document);
    }
  }
  useLayoutEffect(() => {
    const focus = focusAfterDrawing.current;
    focusAfterDrawing.current = null;
    if (focus && focus.index >= 0) focusControlAt(document, focus.index, focus.selection);
  });
  useEffect(() => {
    // The fields whose box had the focus until another of the page's controls took it (not the
    // window losing the keyboard, after which the same box gets it back).
    const left = new Set();
    let holding = null;
    const onFocusIn = () => {
      const field = fieldOf(document.activeElement) ?? null;
      if (holding && holding !== field) left.add(holding);
      holding = field;
      if (field) left.delete(field);
    };
    // Before the page's own keys, which wrap Tab and leave a move taken in hand alone.
    const onKeyDown = (event) => {
      const destination = tabDestination(event, document);
      const field = fieldOf(destination);
      if (!field || !left.delete(field)) return;
      event.preventDefault();
      generations.current[field] += 1;
      focusAfterDrawing.current = { index: controlIndex(document, destination), selection: [0, destination.value.length] };
      redraw((count) => count + 1);
    };
    document.addEventListener("focusin", onFocusIn);
    document.addEventListener("keydown", onKeyDown, true);
    return () => {
      document.removeEventListener("focusin", onFocusIn);
      document.removeEventListener("keydown", onKeyDown, true);
    };
  }, []);
  return (key) => generations.current[key];
}
