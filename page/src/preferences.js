// The two preferences the page keeps between runs, in the page origin's localStorage.
// Nothing else is stored.
import { startLanguage } from "./labels.js";

export const LANGUAGE_KEY = "zirfo-lang";
export const THEME_KEY = "zirfo-theme";

// Dark unless something other than "dark" was stored: a missing key is a first start.
export function startTheme(stored) {
  return stored === null || stored === undefined || stored === "dark" ? "dark" : "light";
}

export function oppositeTheme(theme) {
  return theme === "dark" ? "light" : "dark";
}

// Both preferences as the page starts with them; `storage` is a Storage (localStorage).
export function loadPreferences(storage, systemLanguage) {
  return {
    language: startLanguage(storage.getItem(LANGUAGE_KEY), systemLanguage),
    theme: startTheme(storage.getItem(THEME_KEY)),
  };
}

export function storeLanguage(storage, language) {
  storage.setItem(LANGUAGE_KEY, language);
}

export function storeTheme(storage, theme) {
  storage.setItem(THEME_KEY, theme);
}
