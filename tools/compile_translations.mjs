// Compiles the translations in po/ into what the page or the host carries, so that neither
// reads a file or looks a text up through gettext at run time. TEXTS.pot names the texts one of
// them asks for (the build extracts it from that one's sources); each language that
// po/LINGUAS names, in its order, gives its translation of each from po/CODE.po, where it has
// one that is neither empty nor fuzzy. The output is, by its name's ending:
//   .json  {"languages": ["en", CODE...], "texts": {CODE: {english: translation}}}, for the page;
//   .cpp   the same as app/translations.hpp declares it, for the host.
//
//   node compile_translations.mjs PO_DIR TEXTS.pot OUTPUT
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// The language every text is written in first.
const SOURCE_LANGUAGE = "en";

const ESCAPES = { n: "\n", t: "\t", r: "\r", '"': '"', "\\": "\\" };

// The value of one quoted PO string, without its quotes.
function unquoted(text, where) {
  const match = /^"((?:[^"\\]|\\.)*)"\s*$/.exec(text);
  if (!match) throw new Error(`${where}: expected a quoted string, found ${text}`);
  return match[1].replace(/\\(.)/g, (_, letter) => {
    if (!Object.hasOwn(ESCAPES, letter)) throw new Error(`${where}: unknown escape \\${letter}`);
    return ESCAPES[letter];
  });
}

// The entries of a PO or POT file: {context, id, text, fuzzy}, the header and obsolete entries
// (comments, `#~`) left out. A plural form is refused: no text of the program takes one.
function parsePo(source, name) {
  const entries = [];
  let entry = null; // the entry being read
  let field = null; // the field that a string on a line of its own continues
  let flags = []; // the `#,` flags of the entry that comes next
  const finish = () => {
    if (entry?.id) entries.push(entry);
    entry = null;
    field = null;
  };
  const start = () => {
    finish();
    entry = { context: undefined, id: undefined, text: undefined, fuzzy: flags.includes("fuzzy") };
    flags = [];
  };
  source.split("\n").forEach((raw, index) => {
    const where = `${name}:${index + 1}`;
    const line = raw.trim();
    if (line === "" || line.startsWith("#")) {
      if (entry?.text !== undefined) finish();
      if (line.startsWith("#,")) flags.push(...line.slice(2).split(",").map((flag) => flag.trim()));
      return;
    }
    const keyword = /^(msgctxt|msgid_plural|msgid|msgstr\[\d+\]|msgstr)\s+(.*)$/.exec(line);
    if (!keyword) {
      if (!field) throw new Error(`${where}: a string that continues no keyword`);
      entry[field] += unquoted(line, where);
      return;
    }
    const [, word, rest] = keyword;
    if (word === "msgid_plural" || word.startsWith("msgstr[")) throw new Error(`${where}: plural forms are not supported`);
    const continuesContext = word === "msgid" && entry?.context !== undefined && entry.id === undefined;
    if (word === "msgctxt" || (word === "msgid" && !continuesContext)) {
      if (entry && entry.text === undefined && entry.id !== undefined) throw new Error(`${where}: the entry before has no msgstr`);
      start();
    }
    if (word === "msgstr" && (entry?.id === undefined || entry.text !== undefined)) {
      throw new Error(`${where}: a msgstr that follows no msgid`);
    }
    field = { msgctxt: "context", msgid: "id", msgstr: "text" }[word];
    entry[field] = unquoted(rest, where);
  });
  finish();
  return entries;
}

// gettext's key for a text with a context: the context and the text joined by EOT.
const keyOf = (entry) => (entry.context === undefined ? entry.id : `${entry.context}\u0004${entry.id}`);

const placeholders = (text) => [...text.matchAll(/\{\w+\}/g)].map(([name]) => name).sort();

// The languages that po/LINGUAS names, one or more a line, `#` lines left out.
function linguas(source) {
  return source
    .split("\n")
    .filter((line) => !line.trimStart().startsWith("#"))
    .flatMap((line) => line.split(/\s+/))
    .filter(Boolean);
}

// Every language's translations of the texts the template names.
export function compile(poDir, template) {
  const read = (file) => {
    try {
      return readFileSync(join(poDir, file), "utf8");
    } catch (failure) {
      throw new Error(`${join(poDir, file)}: ${failure.code === "ENOENT" ? "no such file (po/LINGUAS names it)" : failure.message}`);
    }
  };
  const wanted = new Set(parsePo(template.source, template.name).map(keyOf));
  const translated = linguas(read("LINGUAS"));
  const texts = {};
  for (const language of translated) {
    if (language === SOURCE_LANGUAGE) throw new Error(`po/LINGUAS: ${SOURCE_LANGUAGE} is the language the texts are written in`);
    const name = join(poDir, `${language}.po`);
    texts[language] = {};
    for (const entry of parsePo(read(`${language}.po`), name)) {
      const key = keyOf(entry);
      if (!wanted.has(key) || entry.fuzzy || entry.text === "") continue;
      if (placeholders(entry.text).join() !== placeholders(entry.id).join()) {
        throw new Error(`${name}: the translation of "${entry.id}" must keep its placeholders ${placeholders(entry.id).join(" ") || "(none)"}`);
      }
      texts[language][key] = entry.text;
    }
  }
  return { languages: [SOURCE_LANGUAGE, ...translated], texts };
}

// A C++ string literal: JSON's escapes are C++'s too, and the source is UTF-8 as the compiler reads it.
const literal = (text) => JSON.stringify(text);

export function cppSource({ languages, texts }) {
  const rows = Object.entries(texts).flatMap(([language, table]) =>
    Object.entries(table).map(([english, text]) => `    {${literal(language)}, ${literal(english)}, ${literal(text)}},\n`),
  );
  return `// Generated from po/ by tools/compile_translations.mjs; do not edit.
#include "app/translations.hpp"

#include <array>

namespace zirfo::app {
namespace {

constexpr std::array<std::string_view, ${languages.length}> kLanguages = {${languages.map(literal).join(", ")}};

constexpr std::array<Translation, ${rows.length}> kTranslations = {{
${rows.join("")}}};

}  // namespace

std::span<const std::string_view> interface_languages() { return kLanguages; }

std::span<const Translation> translation_table() { return kTranslations; }

}  // namespace zirfo::app
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 5) {
    console.error("usage: node compile_translations.mjs PO_DIR TEXTS.pot OUTPUT.json|OUTPUT.cpp");
    process.exit(2);
  }
  const [poDir, templateFile, output] = process.argv.slice(2);
  try {
    const compiled = compile(poDir, { source: readFileSync(templateFile, "utf8"), name: templateFile });
    writeFileSync(output, output.endsWith(".cpp") ? cppSource(compiled) : `${JSON.stringify(compiled)}\n`);
  } catch (failure) {
    console.error(failure.message);
    process.exit(1);
  }
}
