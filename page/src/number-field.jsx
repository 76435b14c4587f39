// The page's one number input: a label, a text box bound to its value, and the round
// marker that makes this field the Result field. It keeps no state; edits are cleaned and
// reported through onChange.
import { copyWholeText, takePaste, takePastedInput } from "./field-clipboard.js";
import { caretAfterCleaning, cleanNumberText } from "./input-cleaning.js";
import { SHORTCUTS, SHORTCUT_DESCRIPTION_IDS } from "./keyboard.js";

// Both states share the base list and append their own; the Result field's transition and
// backgrounds replace the base ones that set the same property under the same variant.
const BOX_BASE = [
  "w-full", "px-4", "py-3", "rounded-xl", "outline-none", "transition-all", "duration-300", "font-medium", "text-lg",
  "bg-gray-100", "dark:bg-black/20", "hover:bg-gray-200", "hover:dark:bg-black/40",
  "focus:ring-2", "focus:ring-blue-500/50", "focus:bg-white", "focus:dark:bg-black/60",
];
const REPLACED_IN_RESULT = ["transition-all", "bg-gray-100", "dark:bg-black/20"];
const BOX_EDITABLE = [...BOX_BASE, "text-gray-900", "dark:text-gray-100"].join(" ");
const BOX_RESULT = [
  ...BOX_BASE.filter((utility) => !REPLACED_IN_RESULT.includes(utility)),
  "text-blue-600", "dark:text-blue-400", "ring-2", "ring-blue-500/30", "bg-blue-50/50", "dark:bg-blue-500/10",
  "cursor-default", "select-none", "transition-none",
].join(" ");

// The "0" an empty box shows, drawn over it where and as the engine would draw a placeholder:
// a line of the font's own height centred in the box, in the text colour at half strength. It
// is no placeholder because the screen reader reads a placeholder as the box's text; hidden
// from the reader, it leaves the box heard as it is, with no text. It comes after the marker,
// which stays above it, so that the marker remains the box's next sibling.
const ZERO_BASE = "absolute inset-0 flex items-center px-4 font-medium text-lg leading-[normal] pointer-events-none";
const ZERO_EDITABLE = `${ZERO_BASE} transition-all duration-300 text-gray-900/50 dark:text-gray-100/50`;
const ZERO_RESULT = `${ZERO_BASE} text-blue-600/50 dark:text-blue-400/50`;

const MARKER_BASE = "absolute -right-2 -top-2 w-4 h-4 rounded-full transition-all duration-300 outline-none z-10";
const MARKER_PLAIN = `${MARKER_BASE} bg-gray-300 dark:bg-gray-600 hover:bg-gray-400 dark:hover:bg-gray-500 cursor-pointer scale-100 hover:scale-110`;
const MARKER_RESULT = `${MARKER_BASE} bg-blue-500 shadow-[0_0_10px_rgba(59,130,246,0.5)] scale-110 cursor-default`;

// The keys that speak and copy the result, named on every field, where they are pressed.
const RESULT_KEYS = `${SHORTCUTS.sayResult} ${SHORTCUTS.copyResult}`;

const RESULT_MARKER_TITLE = "Result Field";
const SET_RESULT_MARKER_TITLE = "Set as Result Field";

// Cleans the box's text after an edit and reports it. When cleaning changed the text, the box
// shows the cleaned text at once, with the caret after the characters that stayed before it,
// instead of jumping to the end when the page redraws.
function reportEdit(box, onChange) {
  const cleaned = cleanNumberText(box.value);
  if (cleaned !== box.value) {
    const caret = caretAfterCleaning(box.value.slice(0, box.selectionStart), cleaned);
    box.value = cleaned;
    box.setSelectionRange(caret, caret);
  }
  onChange(cleaned);
}

// The id of the label that names a field's box.
export const fieldLabelId = (field) => `field-${field}-label`;

// `accessibleTexts` is the interface language's row of ACCESSIBLE_TEXTS (labels.js). The
// marker's description names its shortcut in that language, so that a screen reader does not
// read the English title in its place. A new `boxGeneration` makes the text box anew.
export function NumberField({ field, label, value, onChange, isCalculated, onSetResult, tabIndex, accessibleTexts, onFocus, boxGeneration }) {
  // The label names the box for screen readers; it is not tied to it by `for`, so a click on
  // the label still leaves the focus where it was.
  const labelId = fieldLabelId(field);
  // `data-result-field` and the `data-part` names are what the high-contrast look picks its
  // elements by (styles.css); the classes stay free to change.
  return (
    <div class="flex flex-col gap-1.5 w-full" data-result-field={isCalculated ? "" : undefined}>
      <label id={labelId} class="text-xs font-semibold tracking-wide text-gray-500 dark:text-gray-400 uppercase ml-1">{label}</label>
      <div class="relative">
        <input
          key={boxGeneration}
          type="text"
          aria-labelledby={labelId}
          aria-keyshortcuts={RESULT_KEYS}
          inputmode="decimal"
          value={value}
          readOnly={isCalculated}
          tabIndex={isCalculated ? -1 : tabIndex}
          class={isCalculated ? BOX_RESULT : BOX_EDITABLE}
          onInput={(event) => reportEdit(event.currentTarget, onChange)}
          onbeforeinput={(event) => takePastedInput(event, onChange)}
          onPaste={isCalculated ? undefined : (event) => takePaste(event, onChange)}
          onCopy={isCalculated ? copyWholeText : undefined}
          onFocus={onFocus}
        />
        <button
          data-part="marker"
          tabIndex={-1}
          title={isCalculated ? RESULT_MARKER_TITLE : SET_RESULT_MARKER_TITLE}
          aria-label={isCalculated ? accessibleTexts.isResultField(label) : accessibleTexts.setResultField(label)}
          aria-describedby={SHORTCUT_DESCRIPTION_IDS.resultField[field]}
          aria-keyshortcuts={SHORTCUTS.resultField[field]}
          class={isCalculated ? MARKER_RESULT : MARKER_PLAIN}
          onClick={() => onSetResult(field)}
        />
        {value === "" && (
          <span aria-hidden="true" data-part="zero" class={isCalculated ? ZERO_RESULT : ZERO_EDITABLE}>
            0
          </span>
        )}
      </div>
    </div>
  );
}
