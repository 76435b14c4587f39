// The interface languages and their texts, and the language the page starts in. The texts are
// written here in English; every other language's are in po/ (po/CODE.po), which the build
// compiles in as ZIRFO_TRANSLATIONS: the languages, English first and then po/LINGUAS in its
// order, and each translated language's texts keyed by their English.
const { languages, texts } = ZIRFO_TRANSLATIONS;

// In the order the language select offers them.
export const LANGUAGES = Object.freeze([...languages]);

// `english` in the language `code`; English where that language's file leaves it untranslated.
function translated(code, english) {
  const table = texts[code] ?? {};
  return Object.hasOwn(table, english) ? table[english] : english;
}

// The text with each {name} in it replaced by that value.
const filled = (text, values) => text.replace(/\{(\w+)\}/g, (placeholder, name) => values[name] ?? placeholder);

const byLanguage = (row) => Object.freeze(Object.fromEntries(LANGUAGES.map((code) => [code, Object.freeze(row(code))])));

export const LABELS = byLanguage((code) => ({
  a: translated(code, "IF (A)"),
  b: translated(code, "IS (B)"),
  c: translated(code, "THEN (C)"),
  d: translated(code, "IS (D)"),
  subtitle: translated(code, "Rule of Three Calculator"),
  clear: translated(code, "Clear all"),
}));

// What a screen reader says where the page shows no text of its own, or shows the same English
// text in every language: the language select's name, each Result marker's name (naming its
// field by its label), the theme toggle's name, what each keyboard shortcut is called, and the
// words the window speaks after a change (an empty result, a cleared page, the theme now shown)
// or on the result keys (no result yet, the result copied).
export const ACCESSIBLE_TEXTS = byLanguage((code) => ({
  language: translated(code, "Language"),
  // Translators: {label} is a field's label as this language writes it, such as "IF (A)".
  setResultField: (label) => filled(translated(code, "Set {label} as Result Field"), { label }),
  // Translators: {label} is a field's label as this language writes it, such as "IF (A)".
  isResultField: (label) => filled(translated(code, "{label} is the Result Field"), { label }),
  // Translators: {label} is a field's label as this language writes it, such as "IF (A)".
  alreadyResultField: (label) => filled(translated(code, "{label} is already the Result Field"), { label }),
  switchTheme: Object.freeze({
    dark: translated(code, "Switch to Light Mode"),
    light: translated(code, "Switch to Dark Mode"),
  }),
  theme: Object.freeze({ dark: translated(code, "Dark mode"), light: translated(code, "Light mode") }),
  // Translators: {keys} is a key combination, such as "Alt+T".
  shortcut: (keys) => filled(translated(code, "Shortcut {keys}"), { keys }),
  // Translators: what a screen reader says for a result field that holds nothing.
  empty: translated(code, "empty"),
  cleared: translated(code, "All fields cleared"),
  noResult: translated(code, "No result yet"),
  // Translators: {words} is the result as a screen reader speaks it, such as "IS (D) 6".
  copied: (words) => filled(translated(code, "Copied {words}"), { words }),
}));

// Each language's own name, as a screen reader speaks the language select's options (the
// options show the codes).
export const LANGUAGE_NAMES = byLanguage((code) =>
  // Translators: the name of this file's language in that language ("Deutsch", "Français"), not
  // the word for English.
  translated(code, "English"),
);

const isLanguage = (code) => Object.hasOwn(LABELS, code);

// The stored choice when it names a language exactly, else the system language's primary
// subtag ("de-CH" gives "de"; "de_CH" is no tag and gives nothing), else English.
export function startLanguage(stored, systemLanguage) {
  if (typeof stored === "string" && isLanguage(stored)) return stored;
  const primary = String(systemLanguage ?? "").split("-")[0].toLowerCase();
  return isLanguage(primary) ? primary : "en";
}
