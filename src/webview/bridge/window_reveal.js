// The window's wait for its page, in a script world of its own, out of the page's reach. Once
// the document is parsed (its module script has run and mounted the page) and its stylesheets
// have arrived (the module may run before them on a cold start, and the colours come with them),
// it reports the colour scheme the page is in and the colour that fills it, the last opaque
// background down the chain of first children from the body, and then asks the window to show.
// The view has no size before the window shows, so nothing can be asked by position. From then
// on every change of the scheme is reported: a theme switch changes a class or a style
// somewhere in the page. Each report is a window command, named as the bridge's calls are,
// through the one handler of this world (window_reveal.cpp registers it). `pageReported`
// settles once the reports are on their way (or could not be made), so that the host, asking
// after the load has ended, learns that the page has said all it will.
(() => {
  const report = (cmd, payload) => window.webkit.messageHandlers.zirfoWindow.postMessage(JSON.stringify({ cmd, payload }));
  let reportDone;
  globalThis.pageReported = new Promise((done) => { reportDone = done; });

  const arrived = (link) => new Promise((done) => {
    link.addEventListener('load', done, { once: true });
    link.addEventListener('error', done, { once: true });
  });
  // The scheme of the innermost element down the chain of first children, which inherits it
  // from the nearest element that declares one: dark where dark is the only one it offers.
  const scheme = () => {
    let element = document.body;
    while (element.firstElementChild) element = element.firstElementChild;
    const offered = getComputedStyle(element).colorScheme.split(' ');
    return offered.includes('dark') && !offered.includes('light') ? 'dark' : 'light';
  };
  const fill = () => {
    let colour = '';
    for (let element = document.body; element; element = element.firstElementChild) {
      const background = getComputedStyle(element).backgroundColor;
      if (background && background !== 'transparent' && background !== 'rgba(0, 0, 0, 0)') colour = background;
    }
    return colour;
  };
  let reported = '';
  const reportScheme = () => {
    if (scheme() === reported) return;
    reported = scheme();
    report('plugin:window|set_theme', { theme: reported });
  };

  document.addEventListener('DOMContentLoaded', () => {
    const pending = [...document.querySelectorAll('link[rel="stylesheet"]')].filter((link) => !link.sheet);
    Promise.all(pending.map(arrived))
      .then(() => {
        const colour = fill();
        reportScheme();
        if (colour) report('plugin:window|set_background_color', { color: colour });
        report('plugin:window|show', {});
        new MutationObserver(reportScheme).observe(document.body, {
          subtree: true, childList: true, attributes: true, attributeFilter: ['class', 'style'],
        });
      })
      .finally(reportDone);
  }, { once: true });
})();
