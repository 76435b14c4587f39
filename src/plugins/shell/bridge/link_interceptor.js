// Sends links that would open a new browsing context to an external target (web, mail,
// telephone) to the desktop's own handler through the host's open command, since the host
// window has no second browsing context to show them in.
(function () {
  'use strict';
  const bridge = window.__ZIRFO_BRIDGE__;
  const EXTERNAL_PREFIXES = ['http://', 'https://', 'mailto:', 'tel:'];

  function isExternal(href) {
    return EXTERNAL_PREFIXES.some((prefix) => href.startsWith(prefix));
  }

  function onClick(event) {
    // The walk ends at the nearest link whatever it turns out to be.
    const link = event.target instanceof Element ? event.target.closest('a') : null;
    if (!link || typeof link.href !== 'string') return;  // an SVG link's href is no URL text
    const href = link.href;  // resolved against the document's address
    if (href === '' || !isExternal(href) || link.target !== '_blank') return;
    event.preventDefault();
    bridge.invoke('plugin:shell|open', { path: href });
  }

  function attach() {
    if (document.body) document.body.addEventListener('click', onClick);
  }

  if (document.readyState === 'interactive' || document.readyState === 'complete') {
    attach();
  } else {
    document.addEventListener('DOMContentLoaded', attach, true);
  }
})();
