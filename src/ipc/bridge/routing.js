// Core bundle: the routing function that hands each call to the command transport.
Object.defineProperty(window.__ZIRFO_BRIDGE__, 'ipc', {
  value: (message) => window.__ZIRFO_BRIDGE__.postMessage(message),
  enumerable: true,
});
