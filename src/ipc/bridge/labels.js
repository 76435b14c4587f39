// Third bridge script: the labels of the window and web view this document runs in.
Object.defineProperty(window.__ZIRFO_BRIDGE__, 'metadata', {
  value: Object.freeze({
    currentWindow: Object.freeze({ label: __WINDOW_LABEL__ }),
    currentWebview: Object.freeze({ windowLabel: __WINDOW_LABEL__, label: __WEBVIEW_LABEL__ }),
  }),
  enumerable: true,
});
