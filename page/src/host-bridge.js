// The page's one way to reach the host: its Page bridge. Kept apart so the rest of the page
// never touches the bridge object itself.

// Asks the host to open a web address in the desktop's default handler. The page neither
// waits for nor shows the answer: a refusal or failure leaves the page as it is.
export function openExternally(url) {
  Promise.resolve()
    .then(() => window.__ZIRFO_BRIDGE__.invoke("plugin:shell|open", { path: url }))
    .catch(() => {});
}

// Has the desktop's screen reader speak a text at once, while the focus stays where it is.
// Nothing waits for the answer: without a screen reader the words go nowhere.
export function announce(text) {
  Promise.resolve()
    .then(() => window.__ZIRFO_BRIDGE__.invoke("plugin:window|announce", { text }))
    .catch(() => {});
}
