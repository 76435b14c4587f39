// The Calculator view: the page's one top-level component. It holds all page state (the
// four texts and the Result field, the theme, the interface language) and draws the page.
import { useEffect, useReducer, useState } from "preact/hooks";

import { ACCESSIBLE_TEXTS, LABELS } from "./labels.js";
import { PageShell } from "./page-shell.jsx";
import { loadPreferences, oppositeTheme, storeLanguage, storeTheme } from "./preferences.js";
import { clearAll, initialState, selectResultField, setFieldText } from "./solver.js";

// Each dispatched change is a function of the current state that already includes the
// solver's passes, so the page is drawn once per change and never shows a stale result.
const applyChange = (state, change) => change(state);

export function Calculator({ storage, systemLanguage }) {
  const [calculator, change] = useReducer(applyChange, initialState);
  // Read once, before the first drawing.
  const [preferences, setPreferences] = useState(() => loadPreferences(storage, systemLanguage));
  const { language, theme } = preferences;

  // Right after the first drawing both entries are written, so every later start finds
  // them; afterwards each change writes its own entry as it happens.
  useEffect(() => {
    storeLanguage(storage, language);
    storeTheme(storage, theme);
  }, []);

  const actions = {
    setFieldText: (key, text) => change((state) => setFieldText(state, key, text)),
    selectResultField: (key) => change((state) => selectResultField(state, key)),
    clear: () => change(clearAll),
    toggleTheme: () => {
      const next = oppositeTheme(theme);
      setPreferences({ language, theme: next });
      storeTheme(storage, next);
    },
    chooseLanguage: (next) => {
      setPreferences({ language: next, theme });
      storeLanguage(storage, next);
    },
  };

  return (
    <PageShell
      calculator={calculator}
      labels={LABELS[language]}
      accessibleTexts={ACCESSIBLE_TEXTS[language]}
      language={language}
      theme={theme}
      actions={actions}
    />
  );
}
