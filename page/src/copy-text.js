// Puts a text on the clipboard as plain text, whatever is selected or focused, through the
// engine's own copy: a copy that the page takes in hand. The engine offers a copy with nothing
// selected only when the page asks for it in its beforecopy, and reads the page's data only
// from its copy event. True when the text went onto the clipboard.
export function copyText(document, text) {
  let copied = false;
  const offer = (event) => event.preventDefault();
  const put = (event) => {
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
    event.stopImmediatePropagation();
    copied = true;
  };
  const capture = { capture: true };
  document.addEventListener("beforecopy", offer, capture);
  document.addEventListener("copy", put, capture);
  try {
    document.execCommand("copy");
  } finally {
    document.removeEventListener("beforecopy", offer, capture);
    document.removeEventListener("copy", put, capture);
  }
  return copied;
}
