// The page's three inline icons, painted in their button's current text colour.

export function ClearIcon() {
  return (
    <svg stroke="currentColor" fill="currentColor" stroke-width="0" viewBox="0 0 16 16" height="20" width="20">
      <path
        fill-rule="evenodd"
        clip-rule="evenodd"
        d="M12.75 8a4.5 4.5 0 0 1-8.61 1.834l-1.391.565A6.001 6.001 0 0 0 14.25 8 6 6 0 0 0 3.5 4.334V2.5H2v4l.75.75h3.5v-1.5H4.352A4.5 4.5 0 0 1 12.75 8z"
      />
    </svg>
  );
}

function OutlineIcon({ d }) {
  return (
    <svg
      stroke="currentColor"
      fill="none"
      stroke-width="2"
      viewBox="0 0 24 24"
      aria-hidden="true"
      height="14"
      width="14"
    >
      <path stroke-linecap="round" stroke-linejoin="round" d={d} />
    </svg>
  );
}

export function SunIcon() {
  return (
    <OutlineIcon d="M12 3v1m0 16v1m9-9h-1M4 12H3m15.364 6.364l-.707-.707M6.343 6.343l-.707-.707m12.728 0l-.707.707M6.343 17.657l-.707.707M16 12a4 4 0 11-8 0 4 4 0 018 0z" />
  );
}

export function MoonIcon() {
  return <OutlineIcon d="M20.354 15.354A9 9 0 018.646 3.646 9.003 9.003 0 0012 21a9.003 9.003 0 008.354-5.646z" />;
}
