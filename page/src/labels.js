// The interface languages and their texts, and the language the page starts in.
// Texts are precomposed and written as escapes (È U+00C8, è U+00E8, ö U+00F6, Ă U+0102, Ș U+0218
// with comma below).

export const LABELS = Object.freeze({
  en: { a: "IF (A)", b: "IS (B)", c: "THEN (C)", d: "IS (D)", subtitle: "Rule of Three Calculator", clear: "Clear all" },
  de: { a: "WENN (A)", b: "IST (B)", c: "DANN (C)", d: "IST (D)", subtitle: "Dreisatzrechner", clear: "Alles l\u00f6schen" },
  fr: { a: "SI (A)", b: "EST (B)", c: "ALORS (C)", d: "EST (D)", subtitle: "Calculatrice de r\u00e8gle de trois", clear: "Tout effacer" },
  it: { a: "SE (A)", b: "\u00c8 (B)", c: "ALLORA (C)", d: "\u00c8 (D)", subtitle: "Calcolatrice della regola del tre", clear: "Cancella tutto" },
  rm: { a: "SCHE (A)", b: "\u00c8 (B)", c: "LURA (C)", d: "\u00c8 (D)", subtitle: "Calculader da la regla da trais", clear: "Stizzar tut" },
  ro: { a: "DAC\u0102 (A)", b: "ESTE (B)", c: "ATUNCI (C)", d: "ESTE (D)", subtitle: "Calculator regula de trei", clear: "\u0218terge tot" },
});

// What a screen reader says where the page shows no text of its own, or shows the same English
// text in every language: the language select's name, each Result marker's name (naming its
// field by its label), the theme toggle's name, what each keyboard shortcut is called, and the
// words the window speaks after a change (an empty result, a cleared page, the theme now shown)
// or on the result keys (no result yet, the result copied).
export const ACCESSIBLE_TEXTS = Object.freeze({
  en: {
    language: "Language",
    setResultField: (label) => `Set ${label} as Result Field`,
    isResultField: (label) => `${label} is the Result Field`,
    alreadyResultField: (label) => `${label} is already the Result Field`,
    switchTheme: { dark: "Switch to Light Mode", light: "Switch to Dark Mode" },
    theme: { dark: "Dark mode", light: "Light mode" },
    shortcut: (keys) => `Shortcut ${keys}`,
    empty: "empty",
    cleared: "All fields cleared",
    noResult: "No result yet",
    copied: (words) => `Copied ${words}`,
  },
  de: {
    language: "Sprache",
    setResultField: (label) => `${label} als Ergebnisfeld festlegen`,
    isResultField: (label) => `${label} ist das Ergebnisfeld`,
    alreadyResultField: (label) => `${label} ist bereits das Ergebnisfeld`,
    switchTheme: { dark: "Zum hellen Modus wechseln", light: "Zum dunklen Modus wechseln" },
    theme: { dark: "Dunkler Modus", light: "Heller Modus" },
    shortcut: (keys) => `Tastenk\u00fcrzel ${keys}`,
    empty: "leer",
    cleared: "Alle Felder gel\u00f6scht",
    noResult: "Noch kein Ergebnis",
    copied: (words) => `Kopiert: ${words}`,
  },
  fr: {
    language: "Langue",
    setResultField: (label) => `D\u00e9finir ${label} comme champ de r\u00e9sultat`,
    isResultField: (label) => `${label} est le champ de r\u00e9sultat`,
    alreadyResultField: (label) => `${label} est d\u00e9j\u00e0 le champ de r\u00e9sultat`,
    switchTheme: { dark: "Passer au mode clair", light: "Passer au mode sombre" },
    theme: { dark: "Mode sombre", light: "Mode clair" },
    shortcut: (keys) => `Raccourci ${keys}`,
    empty: "vide",
    cleared: "Tous les champs sont effac\u00e9s",
    noResult: "Pas encore de r\u00e9sultat",
    copied: (words) => `Copi\u00e9 : ${words}`,
  },
  it: {
    language: "Lingua",
    setResultField: (label) => `Imposta ${label} come campo del risultato`,
    isResultField: (label) => `${label} \u00e8 il campo del risultato`,
    alreadyResultField: (label) => `${label} \u00e8 gi\u00e0 il campo del risultato`,
    switchTheme: { dark: "Passa alla modalit\u00e0 chiara", light: "Passa alla modalit\u00e0 scura" },
    theme: { dark: "Modalit\u00e0 scura", light: "Modalit\u00e0 chiara" },
    shortcut: (keys) => `Scorciatoia ${keys}`,
    empty: "vuoto",
    cleared: "Tutti i campi cancellati",
    noResult: "Ancora nessun risultato",
    copied: (words) => `Copiato: ${words}`,
  },
  rm: {
    language: "Lingua",
    setResultField: (label) => `Definir ${label} sco champ da resultat`,
    isResultField: (label) => `${label} \u00e8 il champ da resultat`,
    alreadyResultField: (label) => `${label} \u00e8 gia il champ da resultat`,
    switchTheme: { dark: "Midar al modus cler", light: "Midar al modus stgir" },
    theme: { dark: "Modus stgir", light: "Modus cler" },
    shortcut: (keys) => `Cumbinaziun da tastas ${keys}`,
    empty: "vid",
    cleared: "Tut ils champs stizzads",
    noResult: "Anc nagin resultat",
    copied: (words) => `Copi\u00e0: ${words}`,
  },
  ro: {
    language: "Limb\u0103",
    setResultField: (label) => `Seteaz\u0103 ${label} ca c\u00e2mp de rezultat`,
    isResultField: (label) => `${label} este c\u00e2mpul de rezultat`,
    alreadyResultField: (label) => `${label} este deja c\u00e2mpul de rezultat`,
    switchTheme: { dark: "Comut\u0103 la modul luminos", light: "Comut\u0103 la modul \u00eentunecat" },
    theme: { dark: "Mod \u00eentunecat", light: "Mod luminos" },
    shortcut: (keys) => `Comand\u0103 rapid\u0103 ${keys}`,
    empty: "gol",
    cleared: "Toate c\u00e2mpurile au fost \u0219terse",
    noResult: "Niciun rezultat \u00eenc\u0103",
    copied: (words) => `Copiat: ${words}`,
  },
});

// Each language's own name, as a screen reader speaks the language select's options (the
// options show the codes).
export const LANGUAGE_NAMES = Object.freeze({
  en: "English",
  de: "Deutsch",
  fr: "Fran\u00e7ais",
  it: "Italiano",
  rm: "Rumantsch",
  ro: "Rom\u00e2n\u0103",
});

// In the order the language select offers them.
export const LANGUAGES = Object.freeze(Object.keys(LABELS));

const isLanguage = (code) => Object.hasOwn(LABELS, code);

// The stored choice when it names a language exactly, else the system language's primary
// subtag ("de-CH" gives "de"; "de_CH" is no tag and gives nothing), else English.
export function startLanguage(stored, systemLanguage) {
  if (typeof stored === "string" && isLanguage(stored)) return stored;
  const primary = String(systemLanguage ?? "").split("-")[0].toLowerCase();
  return isLanguage(primary) ? primary : "en";
}
