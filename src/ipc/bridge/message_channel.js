// Installed by the web view before the bridge scripts: the message channel, a frozen object
// whose one method posts a string to the host's script-message handler.
Object.defineProperty(window, '__ZIRFO_CHANNEL__', {
  value: Object.freeze({
    postMessage: (message) => window.webkit.messageHandlers[__MESSAGE_HANDLER__].postMessage(message),
  }),
  enumerable: true,
});
