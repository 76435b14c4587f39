// Core bundle: the page bridge's callback registry, invoke and file-path conversion.
(() => {
  const bridge = window.__ZIRFO_BRIDGE__;
  const callbacks = new Map();
  const waitingCalls = [];
  const routingPollMs = 50;

  function freshCallbackId() {
    const ids = new Uint32Array(1);
    do crypto.getRandomValues(ids);
    while (callbacks.has(ids[0]));
    return ids[0];
  }

  function transformCallback(callback, once = false) {
    const id = freshCallbackId();
    callbacks.set(id, (data) => {
      if (once) callbacks.delete(id);
      return callback?.(data);
    });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function runCallback(id, data) {
    const callback = callbacks.get(id);
    if (!callback) {
      console.warn(`no handler is registered under callback id ${id}; the answer is dropped`);
      return;
    }
    callback(data);
  }

  // Calls wait in order until the routing function is installed, looked for every 50 ms.
  function whenRouted(send) {
    if (typeof bridge.ipc === 'function' && waitingCalls.length === 0) {
      send();
      return;
    }
    waitingCalls.push(send);
    if (waitingCalls.length === 1) setTimeout(sendWaitingCalls, routingPollMs);
  }

  function sendWaitingCalls() {
    if (typeof bridge.ipc !== 'function') {
      setTimeout(sendWaitingCalls, routingPollMs);
      return;
    }
    for (const send of waitingCalls.splice(0)) send();
  }

  function invoke(cmd, args = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = transformCallback((result) => {
        resolve(result);
        unregisterCallback(error);
      }, true);
      const error = transformCallback((failure) => {
        reject(failure);
        unregisterCallback(callback);
      }, true);
      whenRouted(() => bridge.ipc({ cmd, callback, error, payload: args, options }));
    });
  }

  function convertFileSrc(filePath, protocol = 'asset') {
    return `${protocol}://localhost/${encodeURIComponent(filePath)}`;
  }

  for (const [name, value] of Object.entries({
    transformCallback,
    unregisterCallback,
    runCallback,
    invoke,
    convertFileSrc,
  })) {
    Object.defineProperty(bridge, name, { value, enumerable: true });
  }
})();
