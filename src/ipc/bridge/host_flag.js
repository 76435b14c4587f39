// First bridge script: tells the page that it runs inside the host and creates the page
// bridge object that the later scripts fill in.
Object.defineProperty(window, '__ZIRFO_HOST__', { value: true, enumerable: true });
if (!window.__ZIRFO_BRIDGE__) {
  Object.defineProperty(window, '__ZIRFO_BRIDGE__', { value: { plugins: {} }, enumerable: true });
}
