import { render } from "preact";

import { Calculator } from "./calculator.jsx";

render(
  <Calculator storage={window.localStorage} systemLanguage={navigator.language} />,
  document.getElementById("root"),
);
