import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";

import { ACCESSIBLE_TEXTS, LABELS, LANGUAGES, LANGUAGE_NAMES, startLanguage } from "../../page/src/labels.js";
import {
  LANGUAGE_KEY,
  THEME_KEY,
  loadPreferences,
  startTheme,
  storeLanguage,
  storeTheme,
} from "../../page/src/preferences.js";

// An in-memory stand-in with the Storage methods the page uses.
function memoryStorage(entries = {}) {
  const map = new Map(Object.entries(entries));
  return {
    getItem: (key) => (map.has(key) ? map.get(key) : null),
    setItem: (key, value) => map.set(key, String(value)),
    entries: () => Object.fromEntries(map),
  };
}

describe("the language at start", () => {
  const cases = [
    // stored, system language, chosen
    ["de", "fr-FR", "de"], ["ro", undefined, "ro"],
    ["DE", "it-IT", "it"], ["es", "fr", "fr"], ["", "rm-CH", "rm"], [null, "de-CH", "de"],
    [null, "rm", "rm"], [null, "FR-ca", "fr"], [null, "pt-BR", "en"], [null, "de_CH", "en"],
    [null, "C", "en"], [null, "", "en"], [null, undefined, "en"], ["toString", "x", "en"],
  ];
  for (const [stored, system, chosen] of cases) {
    test(`stored ${JSON.stringify(stored)} with system ${JSON.stringify(system)} gives ${chosen}`, () => {
      assert.equal(startLanguage(stored, system), chosen);
    });
  }

  test("system rm-CH on a first start shows the Romansh labels", () => {
    const { language } = loadPreferences(memoryStorage(), "rm-CH");
    assert.deepEqual([LABELS[language].a, LABELS[language].b, LABELS[language].c, LABELS[language].d],
      ["SCHE (A)", "\u00c8 (B)", "LURA (C)", "\u00c8 (D)"]);
  });
});

test("the theme at start is dark only for a missing key or exactly \"dark\"", () => {
  const cases = [[null, "dark"], ["dark", "dark"], ["light", "light"], ["", "light"], ["Dark", "light"], ["DARK", "light"]];
  for (const [stored, theme] of cases) assert.equal(startTheme(stored), theme, JSON.stringify(stored));
});

test("preferences are read from and written to their two keys only", () => {
  const storage = memoryStorage({ [LANGUAGE_KEY]: "fr", [THEME_KEY]: "DARK" });
  assert.deepEqual(loadPreferences(storage, "de-CH"), { language: "fr", theme: "light" });
  storeLanguage(storage, "ro");
  storeTheme(storage, "dark");
  assert.deepEqual(storage.entries(), { "zirfo-lang": "ro", "zirfo-theme": "dark" });
});

// The languages po/ translates the desktop entry and the metadata into, in po/LINGUAS order.
function translatedLanguages() {
  const linguas = readFileSync(new URL("../../po/LINGUAS", import.meta.url), "utf8");
  return linguas
    .split("\n")
    .filter((line) => !line.startsWith("#"))
    .flatMap((line) => line.split(/\s+/))
    .filter(Boolean);
}

test("the label table has a row of six precomposed texts for English and each language of po/", () => {
  assert.deepEqual(LANGUAGES, ["en", ...translatedLanguages()]);
  for (const code of LANGUAGES) {
    assert.deepEqual(Object.keys(LABELS[code]), ["a", "b", "c", "d", "subtitle", "clear"]);
    for (const text of Object.values(LABELS[code])) assert.equal(text, text.normalize("NFC"));
  }
  assert.equal(LABELS.ro.clear.codePointAt(0), 0x0218);
  assert.equal(LABELS.ro.a, "DAC\u0102 (A)");
  assert.equal(LABELS.de.clear, "Alles l\u00f6schen");
});

test("every language names the language select, and each Result marker by its field's label", () => {
  assert.deepEqual(Object.keys(ACCESSIBLE_TEXTS), LANGUAGES);
  for (const code of LANGUAGES) {
    const { language, setResultField, isResultField } = ACCESSIBLE_TEXTS[code];
    const names = [language];
    for (const key of ["a", "b", "c", "d"]) {
      const label = LABELS[code][key];
      for (const name of [setResultField(label), isResultField(label)]) {
        assert.ok(name.includes(label), `${code}: ${name}`);
        names.push(name);
      }
    }
    for (const name of names) assert.equal(name, name.normalize("NFC"));
  }
  assert.equal(ACCESSIBLE_TEXTS.en.setResultField(LABELS.en.a), "Set IF (A) as Result Field");
  assert.equal(ACCESSIBLE_TEXTS.ro.setResultField(LABELS.ro.a), "Seteaz\u0103 DAC\u0102 (A) ca c\u00e2mp de rezultat");
});

test("every language has each spoken text of its own, and every language its own name", () => {
  const spoken = (row) => [
    row.switchTheme.dark, row.switchTheme.light, row.theme.dark, row.theme.light, row.shortcut("Alt+T"), row.empty,
    row.cleared,
  ];
  const english = spoken(ACCESSIBLE_TEXTS.en);
  for (const code of LANGUAGES) {
    assert.deepEqual(Object.keys(ACCESSIBLE_TEXTS[code]), Object.keys(ACCESSIBLE_TEXTS.en), code);
    const texts = spoken(ACCESSIBLE_TEXTS[code]);
    for (const [i, text] of texts.entries()) {
      assert.ok(text.length > 0 && text === text.normalize("NFC"), `${code}: ${text}`);
      if (code !== "en") assert.notEqual(text, english[i], `${code} speaks English: ${text}`);
    }
  }
  assert.deepEqual(Object.keys(LANGUAGE_NAMES), LANGUAGES);
  for (const code of LANGUAGES.slice(1)) assert.notEqual(LANGUAGE_NAMES[code], "English", `${code} has no name of its own`);
  assert.deepEqual(
    [LANGUAGE_NAMES.en, LANGUAGE_NAMES.de, LANGUAGE_NAMES.fr, LANGUAGE_NAMES.it, LANGUAGE_NAMES.rm, LANGUAGE_NAMES.ro],
    ["English", "Deutsch", "Fran\u00e7ais", "Italiano", "Rumantsch", "Rom\u00e2n\u0103"],
  );
});
