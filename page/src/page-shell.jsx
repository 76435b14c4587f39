// The visible page: the card with its header and field grid, and the footer row. It draws
// the Calculator view's state and hands every action back to it.
import { useRef } from "preact/hooks";

import { useBoxGenerations } from "./box-generations.js";
import { Footer } from "./footer.jsx";
import { announce } from "./host-bridge.js";
import { ClearIcon } from "./icons.jsx";
import { useRiseIn } from "./motion.js";
import { NumberField } from "./number-field.jsx";
import { PRODUCT_NAME } from "./product.js";
import { SHORTCUTS, SHORTCUT_DESCRIPTION_IDS } from "./keyboard.js";
import { FIELD_KEYS } from "./solver.js";

function EqualsSign() {
  return <div class="text-2xl font-light text-gray-400 dark:text-gray-600 mt-5">=</div>;
}

// Each field is keyed by the interface language too: a screen reader keeps the names it once
// read, so a change of language re-creates the fields for it to read them anew. The reader
// names an empty field with no text at all, so the window adds that it is empty.
function FieldGrid({ values, result, labels, language, accessibleTexts, onFieldChange, onSetResult }) {
  const boxGeneration = useBoxGenerations(result);
  const [a, b, c, d] = FIELD_KEYS.map((key, index) => (
    <NumberField
      key={`${key}-${language}`}
      boxGeneration={boxGeneration(key)}
      field={key}
      label={labels[key]}
      value={values[key]}
      onChange={(text) => onFieldChange(key, text)}
      isCalculated={result === key}
      onSetResult={onSetResult}
      tabIndex={index + 1}
      accessibleTexts={accessibleTexts}
      onFocus={() => values[key] === "" && announce(`${labels[key]} ${accessibleTexts.empty}`)}
    />
  ));
  return (
    <div class="grid grid-cols-[1fr_auto_1fr] gap-4 items-center mb-4">
      {a}
      <EqualsSign />
      {b}
      <div data-part="divider" class="col-span-3 h-px bg-gradient-to-r from-transparent via-gray-200 dark:via-gray-700 to-transparent my-2" />
      {c}
      <EqualsSign />
      {d}
    </div>
  );
}

// Tells screen readers each result as the Result field shows it, with its label ("IS (D) 6"),
// once they are idle; empty, and so silent, while the Result field is. Drawn nowhere.
function ResultAnnouncement({ values, result, labels }) {
  const shown = result === null ? "" : values[result];
  return (
    <div role="status" class="sr-only">
      {shown === "" ? "" : `${labels[result]} ${shown}`}
    </div>
  );
}

// What the controls that Tab skips are described by, in the interface language: their keys.
// Never drawn; a screen reader reads them in place of the controls' English titles.
function ShortcutDescriptions({ accessibleTexts }) {
  const described = [
    ...FIELD_KEYS.map((key) => [SHORTCUT_DESCRIPTION_IDS.resultField[key], SHORTCUTS.resultField[key]]),
    [SHORTCUT_DESCRIPTION_IDS.theme, SHORTCUTS.theme],
    [SHORTCUT_DESCRIPTION_IDS.language, SHORTCUTS.language],
  ];
  return (
    <div hidden>
      {described.map(([id, keys]) => (
        <span id={id}>{accessibleTexts.shortcut(keys)}</span>
      ))}
    </div>
  );
}

// The theme wrapper's `lang` lets a screen reader speak the labels in their own language; the
// document keeps its own. The card is the main landmark and the footer row the page's footer.
export function PageShell({ calculator, labels, accessibleTexts, language, theme, actions }) {
  const card = useRef(null);
  useRiseIn(card);
  return (
    <div class={theme === "dark" ? "dark" : ""} lang={language}>
      <div data-part="surface" class="h-screen overflow-hidden bg-white dark:bg-[#121212] flex flex-col items-center justify-start pt-4 pb-5 px-4 selection:bg-blue-500/30 relative transition-colors duration-300 text-gray-900 dark:text-gray-100">
        <div ref={card} class="max-w-md w-full relative mb-3">
          <div class="absolute inset-0 bg-gradient-to-tr from-blue-500/5 to-purple-500/5 rounded-3xl blur-3xl -z-10" />
          <div role="main" class="rounded-3xl bg-white dark:bg-[#1e1e1e] backdrop-blur-xl shadow-2xl p-8 border border-black/5 dark:border-white/5 transition-colors duration-300">
            <div class="flex justify-between items-center mb-8">
              <div>
                <h1 class="text-3xl font-bold bg-gradient-to-r from-blue-400 to-purple-400 text-transparent bg-clip-text">
                  {PRODUCT_NAME}
                </h1>
                <p class="text-gray-500 dark:text-gray-400 text-sm mt-1 font-medium">{labels.subtitle}</p>
              </div>
              <button
                key={language}
                class="p-2 rounded-full hover:bg-gray-100 dark:hover:bg-gray-800 transition-colors text-gray-400 hover:text-gray-900 dark:hover:text-white outline-none focus:ring-2 focus:ring-blue-500"
                tabIndex={5}
                title={labels.clear}
                onClick={actions.clear}
              >
                <ClearIcon />
              </button>
            </div>
            <div class="relative">
              <FieldGrid
                values={calculator.values}
                result={calculator.result}
                labels={labels}
                language={language}
                accessibleTexts={accessibleTexts}
                onFieldChange={actions.setFieldText}
                onSetResult={actions.selectResultField}
              />
              <ResultAnnouncement values={calculator.values} result={calculator.result} labels={labels} />
            </div>
          </div>
        </div>
        <Footer theme={theme} language={language} accessibleTexts={accessibleTexts} actions={actions} />
        <ShortcutDescriptions accessibleTexts={accessibleTexts} />
      </div>
    </div>
  );
}
