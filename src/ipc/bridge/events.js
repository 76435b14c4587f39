// Core bundle: the event system. Listeners are callbacks the host runs when an event
// reaches this web view; listen, unlisten and emit are host commands of the event plugin.
(() => {
  const bridge = window.__ZIRFO_BRIDGE__;
  const listeners = new Map();

  async function listen(event, handler, target = { kind: 'Any' }) {
    const handlerId = bridge.transformCallback(handler);
    let eventId;
    try {
      eventId = await bridge.invoke('plugin:event|listen', { event, target, handler: handlerId });
    } catch (failure) {
      bridge.unregisterCallback(handlerId);
      throw failure;
    }
    listeners.set(eventId, handlerId);
    return () => unlisten(event, eventId);
  }

  async function unlisten(event, eventId) {
    const handlerId = listeners.get(eventId);
    if (handlerId !== undefined) bridge.unregisterCallback(handlerId);
    listeners.delete(eventId);
    await bridge.invoke('plugin:event|unlisten', { event, eventId });
  }

  function emit(event, payload) {
    return bridge.invoke('plugin:event|emit', { event, payload });
  }

  function emitTo(target, event, payload) {
    return bridge.invoke('plugin:event|emit_to', { target, event, payload });
  }

  Object.defineProperty(bridge, 'event', {
    value: Object.freeze({ listen, unlisten, emit, emitTo }),
    enumerable: true,
  });
})();
