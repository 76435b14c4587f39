import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, test } from "node:test";

import { compile, cppSource } from "../../tools/compile_translations.mjs";

// A po/ folder of its own with these files, compiled against a template that asks for `ids`.
function compiled(files, ids) {
  const folder = mkdtempSync(join(tmpdir(), "po-"));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
    const source = ids.map((id) => `msgid ${JSON.stringify(id)}\nmsgstr ""\n`).join("\n");
    return compile(folder, { source, name: "texts.pot" });
  } finally {
    rmSync(folder, { recursive: true });
  }
}

const HEADER = 'msgid ""\nmsgstr ""\n"Language: de\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n';

describe("a language's file", () => {
  test("gives each asked-for text that it translates, in po/LINGUAS order after English", () => {
    const de = `${HEADER}#. Translators: a comment
#: page/src/labels.js:22
msgid "IF (A)"
msgstr "WENN (A)"

#, fuzzy
msgid "Clear all"
msgstr "Alles l\u00f6schen"

msgid "Language"
msgstr ""

msgid "Set {label} as "
"Result Field"
msgstr ""
"{label} als Ergebnisfeld "
"festlegen"

msgid "Only the desktop entry's"
msgstr "Nur im Desktop-Eintrag"

msgctxt "button"
msgid "Try Again"
msgstr "Erneut versuchen"

msgid "Say \\"hi\\"\\n"
msgstr "Sag \\"hallo\\"\\n"

#~ msgid "Gone"
#~ msgstr "Weg"
`;
    const result = compiled(
      { LINGUAS: "# the languages\nde fr\n", "de.po": de, "fr.po": HEADER },
      ["IF (A)", "Clear all", "Language", "Set {label} as Result Field", "Gone", 'Say "hi"\n'],
    );
    assert.deepEqual(result, {
      languages: ["en", "de", "fr"],
      texts: {
        de: { "IF (A)": "WENN (A)", "Set {label} as Result Field": "{label} als Ergebnisfeld festlegen", 'Say "hi"\n': 'Sag "hallo"\n' },
        fr: {},
      },
    });
  });

  test("that is missing or malformed, or drops a placeholder of its text, stops the build naming where", () => {
    const cases = [
      [{ LINGUAS: "de\n" }, /de\.po: no such file \(po\/LINGUAS names it\)/],
      [{ LINGUAS: "en de\n", "de.po": HEADER }, /po\/LINGUAS: en is the language the texts are written in/],
      [{ LINGUAS: "de\n", "de.po": `${HEADER}msgid "Set {label} as Result Field"\nmsgstr "Als Ergebnisfeld festlegen"\n` },
        /de\.po: the translation of "Set \{label\} as Result Field" must keep its placeholders \{label\}/],
      [{ LINGUAS: "de\n", "de.po": `${HEADER}msgid "field"\nmsgid_plural "fields"\nmsgstr[0] "Feld"\n` },
        /de\.po:7: plural forms are not supported/],
      [{ LINGUAS: "de\n", "de.po": `${HEADER}msgid "IF (A)"\nmsgstr "WENN \\q"\n` }, /de\.po:7: unknown escape \\q/],
      [{ LINGUAS: "de\n", "de.po": `${HEADER}msgid "IF (A)"\nmsgid "IS (B)"\nmsgstr ""\n` }, /de\.po:7: the entry before has no msgstr/],
      [{ LINGUAS: "de\n", "de.po": `${HEADER}"stray"\n` }, /de\.po:6: a string that continues no keyword/],
    ];
    for (const [files, error] of cases) {
      assert.throws(() => compiled(files, ["Set {label} as Result Field"]), error);
    }
  });
});

test("the host's table is C++ that spells each text as the file has it", () => {
  const source = cppSource({ languages: ["en", "ro"], texts: { ro: { "Clear all": "\u0218terge \"tot\"\\" } } });
  assert.match(source, /kLanguages = \{"en", "ro"\};/);
  assert.match(source, /std::array<Translation, 1> kTranslations = \{\{\n {4}\{"ro", "Clear all", "\u0218terge \\"tot\\"\\\\"\},\n\}\};/);
});
