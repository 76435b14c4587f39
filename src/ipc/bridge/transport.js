// Second bridge script: the command transport. Each call goes as a POST to the host's
// command scheme; once a request fails, this call and every later call of the document go
// through the message channel instead.
(() => {
  const bridge = window.__ZIRFO_BRIDGE__;
  const invokeKey = __INVOKE_KEY__;
  const commandRoot = __COMMAND_ROOT__;
  const headerNames = __HEADER_NAMES__;
  const serializeHook = '__zirfoToIpc__';
  let useMessageChannel = false;

  // JSON.stringify, with maps as objects, bytes as arrays of numbers and the
  // serialisation hook's result in place of an object that offers one.
  function replacer(_key, value) {
    if (value instanceof Map) return Object.fromEntries(value);
    if (value instanceof Uint8Array) return Array.from(value);
    if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
    if (value !== null && typeof value === 'object' && typeof value[serializeHook] === 'function') {
      return value[serializeHook]();
    }
    return value;
  }

  function encodeBody(payload) {
    if (payload instanceof ArrayBuffer || ArrayBuffer.isView(payload)) {
      return { body: payload, contentType: 'application/octet-stream' };
    }
    if (Array.isArray(payload)) {
      return { body: new Uint8Array(payload), contentType: 'application/octet-stream' };
    }
    return { body: JSON.stringify(payload, replacer), contentType: 'application/json' };
  }

  function readAnswer(response) {
    const type = (response.headers.get('Content-Type') || '').split(',')[0].trim();
    if (type === 'application/json') return response.json();
    if (type === 'text/plain') return response.text();
    return response.arrayBuffer();
  }

  function sendThroughChannel(message) {
    const options = { ...message.options, commandSchemeBlocked: true };
    window.__ZIRFO_CHANNEL__.postMessage(
      JSON.stringify({ ...message, options, invokeKey }, replacer),
    );
  }

  function sendThroughScheme(message) {
    const { body, contentType } = encodeBody(message.payload);
    const headers = new Headers(message.options?.headers ?? {});
    headers.set('Content-Type', contentType);
    headers.set(headerNames.callback, String(message.callback));
    headers.set(headerNames.error, String(message.error));
    headers.set(headerNames.invokeKey, invokeKey);
    fetch(`${commandRoot}/${encodeURIComponent(message.cmd)}`, { method: 'POST', body, headers }).then(
      (response) => {
        const succeeded = response.headers.get(headerNames.result) === 'ok';
        return readAnswer(response).then(
          (data) => bridge.runCallback(succeeded ? message.callback : message.error, data),
          (failure) => bridge.runCallback(message.error, String(failure)),
        );
      },
      (failure) => {
        console.warn('the command scheme failed; using the message channel from now on', failure);
        useMessageChannel = true;
        sendThroughChannel(message);
      },
    );
  }

  Object.defineProperty(bridge, 'postMessage', {
    value: (message) => (useMessageChannel ? sendThroughChannel(message) : sendThroughScheme(message)),
  });
  Object.defineProperty(bridge, 'platform', {
    value: Object.freeze({ os: __OS_NAME__, fetchChannelDataCommand: __FETCH_CHANNEL_DATA_COMMAND__ }),
    enumerable: true,
  });
})();
