// When the fields' text boxes are made anew, so that a screen reader reads each field afresh.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";

import { focusControlAt, focusedPlace } from "./keyboard.js";
import { fieldLabelId } from "./number-field.jsx";
import { FIELD_KEYS } from "./solver.js";

// The fields a screen reader would misread unless their boxes were made anew:
// - The reader keeps its caret in the field that last held the focus, also while the focus is
//   on a control with no caret of its own such as the link, and takes the keyboard coming back
//   into that field for no move at all: it stays silent and keeps its browse keys, so digits
//   typed there become its commands, or it speaks only the selected text, and where-am-I names
//   the field before. So when the keyboard brings the focus back into a field that another of
//   the page's controls took it from, the field's box is made anew and takes the focus. Not
//   before: a box removed while the reader is still on it, as it is until it has caught up with
//   the focus's move, leaves the reader on the page itself.
// - It keeps the read-only state of a field that was the Result field, so that field's box is
//   made anew when it stops being the Result field, its focus kept.
export function useBoxGenerations(result) {
  const generations = useRef({ a: 0, b: 0, c: 0, d: 0 });
  const shownResult = useRef(result);
  const refocus = useRef(false);
  const [, redraw] = useState(0);
  const recreate = (field) => {
    generations.current[field] += 1;
    refocus.current = true;
  };
  if (result !== shownResult.current) {
    const former = shownResult.current;
    shownResult.current = result;
    if (former !== null) recreate(former);
  }
  // Read while drawing, once the keyboard's move into a box has made its selection and before
  // the old box goes: the focused control's place, and the focused box's selection.
  const focusAfterDrawing = refocus.current ? focusedPlace(document) : null;
  refocus.current = false;
  useLayoutEffect(() => {
    if (focusAfterDrawing) focusControlAt(document, focusAfterDrawing.index, focusAfterDrawing.selection);
  });
  useEffect(() => {
    const focusedField = () => FIELD_KEYS.find((key) => document.activeElement?.getAttribute("aria-labelledby") === fieldLabelId(key));
    // The fields whose box had the focus until another of the page's controls took it (not the
    // window losing the keyboard, after which the same box gets it back).
    const left = new Set();
    let holding = null;
    // A click puts the caret where it points, which a box made anew would lose; the reader's
    // caret follows the pointer anyway.
    let pointerPressed = false;
    const onPointer = (event) => {
      pointerPressed = event.type === "pointerdown";
    };
    const onFocusIn = () => {
      const field = focusedField() ?? null;
      if (holding && holding !== field) left.add(holding);
      holding = field;
      if (!field || !left.delete(field) || pointerPressed) return;
      recreate(field);
      redraw((count) => count + 1);
    };
    document.addEventListener("pointerdown", onPointer, true);
    document.addEventListener("pointerup", onPointer, true);
    document.addEventListener("focusin", onFocusIn);
    return () => {
      document.removeEventListener("pointerdown", onPointer, true);
      document.removeEventListener("pointerup", onPointer, true);
      document.removeEventListener("focusin", onFocusIn);
    };
  }, []);
  return (key) => generations.current[key];
}
