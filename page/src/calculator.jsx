// The Calculator view: the page's one top-level component. It holds all page state (the
// four texts and the Result field, the theme, the interface language) and draws the page.
import { useEffect, useLayoutEffect, useReducer, useRef, useState } from "preact/hooks";

import { announce } from "./host-bridge.js";
import { focusControlAt, focusFirstFieldOnceFocused, focusedControlIndex, nextLanguage, shortcutOf, wrapTab } from "./keyboard.js";
import { ACCESSIBLE_TEXTS, LABELS, LANGUAGES, LANGUAGE_NAMES } from "./labels.js";
import { PageShell } from "./page-shell.jsx";
import { loadPreferences, oppositeTheme, storeLanguage, storeTheme } from "./preferences.js";
import { clearAll, initialState, selectResultField, setFieldText } from "./solver.js";

// Each dispatched change is a function of the current state that already includes the
// solver's passes, so the page is drawn once per change and never shows a stale result.
const applyChange = (state, change) => change(state);

const resultText = ({ values, result }) => (result === null ? "" : values[result]);

// What a screen reader hears of the Result field: its label and its text, or that it is empty.
function resultWords(state, language) {
  const text = resultText(state);
  return `${LABELS[language][state.result]} ${text === "" ? ACCESSIBLE_TEXTS[language].empty : text}`;
}

// Speaks each change of the result, once, right after the edit that made it: the Result
// field's label and text ("IS (D) 6"), also when the text became empty. An action that says
// more than the result (choosing the Result field, clearing the page) leaves its own words.
function useResultAnnouncement(calculator, language) {
  const shown = useRef({ result: calculator.result, text: resultText(calculator) });
  const actionWords = useRef(null);
  useEffect(() => {
    const before = shown.current;
    shown.current = { result: calculator.result, text: resultText(calculator) };
    const words = actionWords.current;
    actionWords.current = null;
    if (words) {
      announce(words(calculator));
    } else if (calculator.result !== null && shown.current.text !== before.text) {
      announce(resultWords(calculator, language));
    }
  }, [calculator]);
  return (words) => {
    actionWords.current = words;
  };
}

export function Calculator({ storage, systemLanguage }) {
  const [calculator, change] = useReducer(applyChange, initialState);
  // Read once, before the first drawing.
  const [preferences, setPreferences] = useState(() => loadPreferences(storage, systemLanguage));
  const { language, theme } = preferences;
  const sayAfterChange = useResultAnnouncement(calculator, language);
  const texts = ACCESSIBLE_TEXTS[language];

  // Right after the first drawing both entries are written, so every later start finds
  // them; afterwards each change writes its own entry as it happens. Typing works at once:
  // the first field has the focus.
  useEffect(() => {
    storeLanguage(storage, language);
    storeTheme(storage, theme);
    focusFirstFieldOnceFocused(document);
  }, []);

  // A change of language re-creates the named controls, so that a screen reader reads their
  // new names (it keeps the names it once read); the focus stays on the same control.
  const focusAcrossLanguageChange = useRef(-1);
  useLayoutEffect(() => {
    if (focusAcrossLanguageChange.current >= 0) focusControlAt(document, focusAcrossLanguageChange.current);
    focusAcrossLanguageChange.current = -1;
  }, [language]);

  const actions = {
    setFieldText: (key, text) => change((state) => setFieldText(state, key, text)),
    selectResultField: (key) => {
      sayAfterChange((state) => `${texts.isResultField(LABELS[language][key])}, ${resultWords(state, language)}`);
      change((state) => selectResultField(state, key));
    },
    clear: () => {
      sayAfterChange(() => texts.cleared);
      change(clearAll);
    },
    toggleTheme: () => {
      const next = oppositeTheme(theme);
      setPreferences({ language, theme: next });
      storeTheme(storage, next);
      announce(texts.theme[next]);
    },
    chooseLanguage: (next) => {
      focusAcrossLanguageChange.current = focusedControlIndex(document);
      setPreferences({ language: next, theme });
      storeLanguage(storage, next);
      announce(LANGUAGE_NAMES[next]);
    },
  };

  // The keys that reach what Tab skips, and Tab kept within the page.
  const keyActions = useRef(null);
  keyActions.current = { ...actions, chooseNextLanguage: () => actions.chooseLanguage(nextLanguage(LANGUAGES, language)) };
  useEffect(() => {
    const onKey = (event) => {
      wrapTab(event, document);
      const shortcut = shortcutOf(event);
      if (!shortcut) return;
      event.preventDefault();
      const act = keyActions.current;
      if (shortcut.resultField) act.selectResultField(shortcut.resultField);
      else if (shortcut.theme) act.toggleTheme();
      else if (shortcut.language) act.chooseNextLanguage();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  return (
    <PageShell
      calculator={calculator}
      labels={LABELS[language]}
      accessibleTexts={texts}
      language={language}
      theme={theme}
      actions={actions}
    />
  );
}
