// Core bundle: the message pattern in force. Calls go straight to the transport.
Object.defineProperty(window.__ZIRFO_BRIDGE__, 'pattern', {
  value: Object.freeze({ pattern: 'direct' }),
  enumerable: true,
});
