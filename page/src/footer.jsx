// The footer row under the card: the Theme toggle on the left, the version line with the
// maker's link in the middle, the Language select on the right.
import { useRef } from "preact/hooks";

import { openExternally } from "./host-bridge.js";
import { SHORTCUTS, SHORTCUT_DESCRIPTION_IDS } from "./keyboard.js";
import { LANGUAGES } from "./labels.js";
import { useFadeIn } from "./motion.js";
import { MAKER_DOMAIN, PRODUCT_PAGE_URL, VERSION } from "./product.js";
import { ThemeToggle } from "./theme-toggle.jsx";

// The link stays a link (Tab reaches it, Enter activates it) but never navigates the page:
// the host opens the product page in the user's browser.
function MakerLink() {
  const open = (event) => {
    event.preventDefault();
    openExternally(PRODUCT_PAGE_URL);
  };
  return (
    <a
      class="text-blue-500 dark:text-blue-400 hover:text-blue-600 dark:hover:text-blue-300 transition-colors"
      href="#"
      onClick={open}
    >
      {MAKER_DOMAIN}
    </a>
  );
}

function VersionLine() {
  const line = useRef(null);
  useFadeIn(line);
  return (
    <p ref={line} class="text-xs text-gray-400 dark:text-gray-500 text-center">
      {`Version ${VERSION} by `}
      <MakerLink />
    </p>
  );
}

// Keyed by the language it shows, so that a screen reader reads its new name after a change.
function LanguageSelect({ language, accessibleTexts, onChoose }) {
  return (
    <select
      key={language}
      class="bg-white dark:bg-[#1e1e1e] text-gray-400 border border-black/10 dark:border-white/10 rounded-lg px-2 py-1 text-xs outline-none hover:text-gray-900 dark:hover:text-gray-200 transition-colors cursor-pointer appearance-none shadow-sm"
      tabIndex={-1}
      aria-label={accessibleTexts.language}
      aria-describedby={SHORTCUT_DESCRIPTION_IDS.language}
      aria-keyshortcuts={SHORTCUTS.language}
      value={language}
      onChange={(event) => onChoose(event.currentTarget.value)}
    >
      {LANGUAGES.map((code) => (
        <option value={code}>{code.toUpperCase()}</option>
      ))}
    </select>
  );
}

// `accessibleTexts` is the interface language's row of ACCESSIBLE_TEXTS (labels.js).
export function Footer({ theme, language, accessibleTexts, actions }) {
  return (
    <div role="contentinfo" class="w-full max-w-md relative flex items-center justify-center mt-2 px-2">
      <div class="absolute left-2 flex items-center">
        <ThemeToggle
          theme={theme}
          language={language}
          name={accessibleTexts.switchTheme[theme]}
          onToggle={actions.toggleTheme}
        />
      </div>
      <VersionLine />
      <div class="absolute right-2 flex items-center">
        <LanguageSelect language={language} accessibleTexts={accessibleTexts} onChoose={actions.chooseLanguage} />
      </div>
    </div>
  );
}
