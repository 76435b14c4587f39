// The Theme toggle: its title follows the theme at once, its icon after the swap motion.
// The icon holder is keyed by the theme it shows, so a swap replaces it: the old holder turns
// away, and only once it is gone does the new one turn in. A click back to the old theme
// while it is still turning away brings it back instead, and no new holder enters.
import { useLayoutEffect, useRef, useState } from "preact/hooks";

import { MoonIcon, SunIcon } from "./icons.jsx";
import { SHORTCUTS, SHORTCUT_DESCRIPTION_IDS } from "./keyboard.js";
import { EASE_OUT, animateToRest } from "./motion.js";

const TITLES = { dark: "Switch to Light Mode", light: "Switch to Dark Mode" };

const TURNED_IN = { opacity: 0, transform: "rotate(-45deg) scale(0.8)" };
const AT_REST = { opacity: 1, transform: "rotate(0deg) scale(1)" };
const TURNED_AWAY = { opacity: 0, transform: "rotate(45deg) scale(0.8)" };
const REST_STYLE = { opacity: "1", transform: "none" };
const TURN = { duration: 200 };

// Where the holder stands right now, so a motion that interrupts another starts from there.
function takeOverPose(holder) {
  const running = holder.getAnimations();
  if (running.length === 0) return AT_REST;
  const style = getComputedStyle(holder);
  const pose = { opacity: Number(style.opacity), transform: style.transform };
  running.forEach((animation) => animation.cancel());
  return pose;
}

// `name` is what a screen reader speaks, in the interface language; the button is keyed by that
// language, so that the reader reads it anew after a change.
export function ThemeToggle({ theme, language, name, onToggle }) {
  const [shownTheme, setShownTheme] = useState(theme);
  const holder = useRef(null);
  const leaving = useRef(null);
  const mounted = useRef(false);

  // A button re-created for a new language shows its icon at rest at once.
  useLayoutEffect(() => {
    if (mounted.current && !leaving.current) Object.assign(holder.current.style, REST_STYLE);
    mounted.current = true;
  }, [language]);

  // Every holder turns in when it is inserted, the first one at mount.
  useLayoutEffect(() => {
    const element = holder.current;
    Object.assign(element.style, { opacity: "0", transform: "rotate(-45deg) scale(0.8)" });
    animateToRest(element, [TURNED_IN, AT_REST], TURN, REST_STYLE);
  }, [shownTheme]);

  useLayoutEffect(() => {
    const element = holder.current;
    if (theme !== shownTheme && !leaving.current) {
      const from = takeOverPose(element);
      const animation = element.animate([from, TURNED_AWAY], { ...TURN, easing: EASE_OUT, fill: "forwards" });
      leaving.current = animation;
      animation.finished.then(
        () => {
          leaving.current = null;
          setShownTheme(theme);
        },
        () => {}, // turned back before it was gone
      );
    } else if (theme === shownTheme && leaving.current) {
      leaving.current = null;
      const from = takeOverPose(element);
      animateToRest(element, [from, AT_REST], TURN, REST_STYLE);
    }
  }, [theme]);

  return (
    <button
      key={language}
      class="flex items-center justify-center bg-white dark:bg-[#1e1e1e] text-gray-400 border border-black/10 dark:border-white/10 rounded-lg p-1.5 hover:text-gray-900 dark:hover:text-gray-200 transition-colors shadow-sm focus:outline-none"
      tabIndex={-1}
      title={TITLES[theme]}
      aria-label={name}
      aria-describedby={SHORTCUT_DESCRIPTION_IDS.theme}
      aria-keyshortcuts={SHORTCUTS.theme}
      onClick={onToggle}
    >
      <div key={shownTheme} ref={holder}>
        {shownTheme === "dark" ? <SunIcon /> : <MoonIcon />}
      </div>
    </button>
  );
}
