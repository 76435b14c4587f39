// When the fields' text boxes are made anew, so that a screen reader reads each field afresh.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";

import { focusControlAt, focusedControlIndex } from "./keyboard.js";
import { fieldLabelId } from "./number-field.jsx";
import { FIELD_KEYS } from "./solver.js";

// The fields a screen reader would misread unless their boxes were made anew: the reader keeps
// its caret in the field that last held the focus, also while the focus is on a control with
// no caret of its own such as the link, and then takes a later Tab back into that field for no
// move at all (it stays silent and keeps its browse keys, so digits typed there become its
// commands; or it speaks only the selected text, and where-am-I names the field before); and
// it keeps the read-only state of a field that was the Result field. So the box of a field
// that held the focus is re-created once the focus has landed on another control of the page
// (never while it moves, which would stop the move, and never when the window alone loses the
// keyboard), and the box of a field that stops being the Result field when that happens, its
// focus kept.
export function useBoxGenerations(result) {
  const generations = useRef({ a: 0, b: 0, c: 0, d: 0 });
  const focusedBefore = useRef(new Set());
  const shownResult = useRef(result);
  const focusAfterRecreation = useRef(-1);
  const [, redraw] = useState(0);
  if (result !== shownResult.current) {
    const former = shownResult.current;
    shownResult.current = result;
    if (former !== null) {
      generations.current[former] += 1;
      focusAfterRecreation.current = focusedControlIndex(document);
    }
  }
  useLayoutEffect(() => {
    if (focusAfterRecreation.current >= 0) focusControlAt(document, focusAfterRecreation.current);
    focusAfterRecreation.current = -1;
  });
  useEffect(() => {
    const focusedField = () => FIELD_KEYS.find((key) => document.activeElement?.getAttribute("aria-labelledby") === fieldLabelId(key));
    let pending = false;
    const recreateLeftBoxes = () => {
      pending = false;
      const now = focusedField();
      const left = [...focusedBefore.current].filter((key) => key !== now);
      focusedBefore.current = new Set(now ? [now] : []);
      if (left.length === 0) return;
      for (const key of left) generations.current[key] += 1;
      redraw((count) => count + 1);
    };
    // After the next drawing, by which the engine has told the reader of the new focus: a box
    // removed before that would leave the reader with no focus at all for a moment, and a key
    // typed then unspoken.
    const onFocusLanded = () => {
      const field = focusedField();
      if (field) focusedBefore.current.add(field);
      if (pending) return;
      pending = true;
      requestAnimationFrame(() => setTimeout(recreateLeftBoxes, 0));
    };
    document.addEventListener("focusin", onFocusLanded);
    return () => document.removeEventListener("focusin", onFocusLanded);
  }, []);
  return (key) => generations.current[key];
}
