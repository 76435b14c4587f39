// The Calculator view: the page's one top-level component. It holds all page state (the
// four texts and the Result field, the theme, the interface language) and draws the page.
import { useEffect, useLayoutEffect, useReducer, useRef, useState } from "preact/hooks";

import { copyText } from "./copy-text.js";
import { announce } from "./host-bridge.js";
import { focusControlAt, focusFirstFieldOnceFocused, focusedControlIndex, nextLanguage, shortcutOf, wrapTab } from "./keyboard.js";
import { ACCESSIBLE_TEXTS, LABELS, LANGUAGES, LANGUAGE_NAMES } from "./labels.js";
import { PageShell } from "./page-shell.jsx";
import { loadPreferences, oppositeTheme, storeLanguage, storeTheme } from "./preferences.js";
import { followReaderCaret } from "./reader-caret.js";
import { clearAll, initialState, selectResultField, setFieldText } from "./solver.js";

// Each dispatched change is a function of the current state that already includes the
// solver's passes, so the page is drawn once per change and never shows a stale result. It may
// bring its own words, decided from the state it changed; every dispatch is a step of its own,
// also one that changes nothing, so its words come with it and never with a later change.
const applyChange = ({ calculator }, { change, words = null }) => ({ calculator: change(calculator), before: calculator, words });

const initialStep = { calculator: initialState, before: initialState, words: null };

const resultText = ({ values, result }) => (result === null ? "" : values[result]);

// What a screen reader hears of the Result field: its label and its text, or that it is empty.
function resultWords(state, language) {
  const text = resultText(state);
  return `${LABELS[language][state.result]} ${text === "" ? ACCESSIBLE_TEXTS[language].empty : text}`;
}

// How long the result waits for the next key before it is spoken. The reader drops the
// window's notifications while more than a few dozen of the page's own events queue up behind
// them, as they do while keys come faster than it speaks; once the typing pauses this long,
// the page's events have all reached it, and the notification is the last in its queue.
const RESULT_SETTLE_MS = 250;

// Speaks each change of the result once the typing pauses: the Result field's label and text
// ("IS (D) 6"), also when the text became empty. A change that says more than the result
// (choosing the Result field, clearing the page) brings its own words, spoken at once in
// place of a result still waiting. Steps drawn together are spoken as their last one; the
// result is compared with the one last drawn, so that the result after the last key is always
// heard. Returns the page's way to speak at once, which also drops a result still waiting.
function useResultAnnouncement(step, language) {
  const drawn = useRef(resultText(step.calculator));
  const waiting = useRef(0);
  const sayNow = (text) => {
    clearTimeout(waiting.current);
    announce(text);
  };
  useEffect(() => {
    const { calculator, before, words } = step;
    const text = resultText(calculator);
    const changed = text !== drawn.current;
    drawn.current = text;
    if (words) {
      sayNow(words(calculator, before));
    } else if (calculator.result !== null && changed) {
      clearTimeout(waiting.current);
      waiting.current = setTimeout(() => announce(resultWords(calculator, language)), RESULT_SETTLE_MS);
    }
  }, [step]);
  return sayNow;
}

export function Calculator({ storage, systemLanguage }) {
  const [step, change] = useReducer(applyChange, initialStep);
  const { calculator } = step;
  // Read once, before the first drawing.
  const [preferences, setPreferences] = useState(() => loadPreferences(storage, systemLanguage));
  const { language, theme } = preferences;
  const say = useResultAnnouncement(step, language);
  const texts = ACCESSIBLE_TEXTS[language];

  // Right after the first drawing both entries are written, so every later start finds
  // them; afterwards each change writes its own entry as it happens. Typing works at once:
  // the first field has the focus.
  useEffect(() => {
    storeLanguage(storage, language);
    storeTheme(storage, theme);
    focusFirstFieldOnceFocused(document);
  }, []);

  // Return and Space follow a screen reader's own moves for as long as the page is shown.
  useEffect(() => followReaderCaret(document), []);

  // A change of language re-creates the named controls, so that a screen reader reads their
  // new names (it keeps the names it once read); the focus stays on the same control.
  const focusAcrossLanguageChange = useRef(-1);
  useLayoutEffect(() => {
    if (focusAcrossLanguageChange.current >= 0) focusControlAt(document, focusAcrossLanguageChange.current);
    focusAcrossLanguageChange.current = -1;
  }, [language]);

  const actions = {
    setFieldText: (key, text) => change({ change: (state) => setFieldText(state, key, text) }),
    selectResultField: (key) => {
      const label = LABELS[language][key];
      change({
        change: (state) => selectResultField(state, key),
        words: (state, before) =>
          `${before.result === key ? texts.alreadyResultField(label) : texts.isResultField(label)}, ${resultWords(state, language)}`,
      });
    },
    clear: () => change({ change: clearAll, words: () => texts.cleared }),
    // Neither changes the page: the words are the Result field's as it is drawn now.
    sayResult: () => say(calculator.result === null ? texts.noResult : resultWords(calculator, language)),
    copyResult: () => {
      const text = resultText(calculator);
      if (text === "") {
        say(texts.noResult);
      } else if (copyText(document, text)) {
        say(texts.copied(resultWords(calculator, language)));
      }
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
      else if (shortcut.sayResult) act.sayResult();
      else if (shortcut.copyResult) act.copyResult();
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
