import { render } from "preact";

import { Calculator } from "./calculator.jsx";
import { keepClipboardOnEmptyCopy } from "./field-clipboard.js";

document.addEventListener("copy", keepClipboardOnEmptyCopy);

render(
  <Calculator storage={window.localStorage} systemLanguage={navigator.language} />,
  document.getElementById("root"),
);
