import { render } from "preact";

function Calculator() {
  return <div id="calculator">breltoZIRFO</div>;
}

render(<Calculator />, document.getElementById("root"));
