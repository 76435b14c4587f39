import assert from "node:assert/strict";
import { test } from "node:test";

import { SHORTCUTS, nextLanguage, shortcutOf } from "../../page/src/keyboard.js";
import { LANGUAGES } from "../../page/src/labels.js";

const press = (code, modifiers = {}) => ({ code, altKey: false, ctrlKey: false, metaKey: false, shiftKey: false, ...modifiers });

test("Alt with A to D, T, L, R or K asks for its action; any other modifier or key asks for none", () => {
  const cases = [
    [press("KeyA", { altKey: true }), { resultField: "a" }],
    [press("KeyD", { altKey: true }), { resultField: "d" }],
    [press("KeyT", { altKey: true }), { theme: true }],
    [press("KeyL", { altKey: true }), { language: true }],
    [press("KeyR", { altKey: true }), { sayResult: true }],
    [press("KeyK", { altKey: true }), { copyResult: true }],
    [press("KeyA"), null],
    [press("KeyR"), null],
    [press("KeyE", { altKey: true }), null],
    [press("KeyB", { altKey: true, shiftKey: true }), null], // the screen reader's lists in browse mode
    [press("KeyT", { altKey: true, ctrlKey: true }), null], // the desktop's terminal
    [press("KeyL", { altKey: true, metaKey: true }), null],
    [press("Digit1", { altKey: true }), null],
  ];
  for (const [event, action] of cases) assert.deepEqual(shortcutOf(event), action, JSON.stringify(event));
});

test("the announced shortcuts are the keys that act", () => {
  for (const [key, keys] of Object.entries(SHORTCUTS.resultField)) {
    assert.equal(keys, `Alt+${key.toUpperCase()}`);
    assert.deepEqual(shortcutOf(press(`Key${key.toUpperCase()}`, { altKey: true })), { resultField: key });
  }
  assert.deepEqual(shortcutOf(press(`Key${SHORTCUTS.theme.at(-1)}`, { altKey: true })), { theme: true });
  assert.deepEqual(shortcutOf(press(`Key${SHORTCUTS.language.at(-1)}`, { altKey: true })), { language: true });
  assert.deepEqual(shortcutOf(press(`Key${SHORTCUTS.sayResult.at(-1)}`, { altKey: true })), { sayResult: true });
  assert.deepEqual(shortcutOf(press(`Key${SHORTCUTS.copyResult.at(-1)}`, { altKey: true })), { copyResult: true });
});

test("the language key goes through every language in the select's order and round again", () => {
  const visited = [];
  let language = "en";
  for (let i = 0; i < LANGUAGES.length + 1; ++i) {
    language = nextLanguage(LANGUAGES, language);
    visited.push(language);
  }
  assert.deepEqual(visited, [...LANGUAGES.slice(1), "en", LANGUAGES[1]]);
});
