// What the keyboard reaches beyond the Tab order: the shortcuts for the controls that Tab
// skips (the Result markers, the theme toggle, the language select), the Tab order's wrap
// within the page, and the focus kept across a change that re-creates the controls.

// Alt with a letter: GTK gives Alt+letter only to mnemonics (this window has none) and
// WebKit's editing keys use Ctrl, Shift and the arrows (its access keys take Alt too, but
// only for elements that name one, and none does); the desktop keeps Alt with the function
// keys, Tab, Space and Escape; the screen reader's own keys go with Insert or Caps Lock, or
// are single letters only outside a field. R speaks the result again, K copies it (C is the
// third field's).
export const SHORTCUTS = Object.freeze({
  resultField: Object.freeze({ a: "Alt+A", b: "Alt+B", c: "Alt+C", d: "Alt+D" }),
  theme: "Alt+T",
  language: "Alt+L",
  sayResult: "Alt+R",
  copyResult: "Alt+K",
});

// The ids of the hidden texts that describe each shortcut's control by its keys (the engine
// takes a description from aria-describedby, not from aria-description).
export const SHORTCUT_DESCRIPTION_IDS = Object.freeze({
  resultField: Object.freeze({ a: "shortcut-a", b: "shortcut-b", c: "shortcut-c", d: "shortcut-d" }),
  theme: "shortcut-theme",
  language: "shortcut-language",
});

const RESULT_FIELD_CODES = { KeyA: "a", KeyB: "b", KeyC: "c", KeyD: "d" };

// The action a key press asks for: { resultField: key }, { theme: true }, { language: true },
// { sayResult: true }, { copyResult: true }, or null. The physical key decides, so every
// keyboard layout uses the same keys.
export function shortcutOf({ code, altKey, ctrlKey, metaKey, shiftKey }) {
  if (!altKey || ctrlKey || metaKey || shiftKey) return null;
  if (Object.hasOwn(RESULT_FIELD_CODES, code)) return { resultField: RESULT_FIELD_CODES[code] };
  if (code === "KeyT") return { theme: true };
  if (code === "KeyL") return { language: true };
  if (code === "KeyR") return { sayResult: true };
  if (code === "KeyK") return { copyResult: true };
  return null;
}

// The language after `language` in `languages`, back to the first after the last.
export function nextLanguage(languages, language) {
  return languages[(languages.indexOf(language) + 1) % languages.length];
}

const CONTROLS = "input, button, select, a[href]";

function controlsOf(root) {
  return [...root.querySelectorAll(CONTROLS)];
}

// The page's Tab stops in the order Tab visits them: positive tabindex values first, in
// ascending order, then the stops of tabindex 0 in document order.
function tabStops(root) {
  const stops = controlsOf(root).filter((control) => control.tabIndex >= 0 && !control.disabled);
  const positive = stops.filter((control) => control.tabIndex > 0).sort((x, y) => x.tabIndex - y.tabIndex);
  return [...positive, ...stops.filter((control) => control.tabIndex === 0)];
}

// Tab or Shift+Tab, by the physical key: the engine reports Shift+Tab with the key
// "Unidentified".
const isTabMove = (event) => event.code === "Tab" && !event.altKey && !event.ctrlKey && !event.metaKey;

// The stop that Tab or Shift+Tab goes to from the stop it is pressed on, the wrap below
// included; null for another key, or from a control outside the Tab order.
export function tabDestination(event, root) {
  if (!isTabMove(event)) return null;
  const stops = tabStops(root);
  const from = stops.indexOf(event.target);
  if (from < 0) return null;
  return stops[(from + (event.shiftKey ? stops.length - 1 : 1)) % stops.length];
}

// Keeps Tab and Shift+Tab among the page's own stops: past the last one Tab comes back to the
// first, and before the first Shift+Tab goes to the last, instead of leaving the page for the
// view itself, which has no name of its own. A move that the page already took in hand is left
// alone.
export function wrapTab(event, root) {
  if (!isTabMove(event) || event.defaultPrevented) return;
  const stops = tabStops(root);
  if (stops.length === 0) return;
  const [first, last] = [stops[0], stops[stops.length - 1]];
  const target = event.shiftKey ? (event.target === first ? last : null) : event.target === last ? first : null;
  if (!target) return;
  event.preventDefault();
  target.focus();
}

// A control's place among the page's controls, or -1; after the controls were re-created,
// focusControlAt() puts the focus on the one in the same place.
export function controlIndex(root, control) {
  return controlsOf(root).indexOf(control);
}

export function focusedControlIndex(root) {
  return controlIndex(root, (root.ownerDocument ?? root).activeElement);
}

// The focused control's place with its selection, if it is a text box, for focusControlAt().
export function focusedPlace(root) {
  const focused = (root.ownerDocument ?? root).activeElement;
  const selection = focused?.tagName === "INPUT" ? [focused.selectionStart, focused.selectionEnd] : null;
  return { index: focusedControlIndex(root), selection };
}

// A text box gets the `selection` given ([start, end]), or else the caret after its text. The
// selection is set before the focus, which takes it along: one move of the caret for a screen
// reader to follow, not two.
export function focusControlAt(root, index, selection = null) {
  const control = controlsOf(root)[index];
  if (!control) return;
  if (control.tagName === "INPUT") control.setSelectionRange(...(selection ?? [control.value.length, control.value.length]));
  control.focus();
}

// Puts the focus into the first field that takes typing, once the window has the keyboard:
// the field is then the last thing a screen reader hears of the start, after the window and
// the view itself.
export function focusFirstFieldOnceFocused(root) {
  const view = root.defaultView ?? root.ownerDocument.defaultView;
  const focusField = () => tabStops(root).find((control) => control.tagName === "INPUT")?.focus();
  if (view.document.hasFocus()) focusField();
  else view.addEventListener("focus", focusField, { once: true });
}
