// The proportion A : B = C : D (read "if A is B, then C is D") and its solver. Pure: every
// function takes a calculator state and returns one; nothing here touches the page.
//
// A state is { values: { a, b, c, d }, result }: the four texts as the fields show them and
// the key of the field whose text is computed (null until one is chosen). The texts are the
// only record of the numbers; every pass parses them again.

export const FIELD_KEYS = Object.freeze(["a", "b", "c", "d"]);

export const initialState = Object.freeze({
  values: Object.freeze({ a: "", b: "", c: "", d: "" }),
  result: null,
});

// A text takes part in a calculation when it reads as a number other than zero.
export function isUsable(text) {
  if (text === "") return false;
  const number = parseFloat(text);
  return !Number.isNaN(number) && number !== 0;
}

// Integers in number-to-string form; anything else rounded as toFixed(4) rounds (exact
// binary value, ties away from zero), then written in its shortest form again, so that
// trailing zeros vanish and a value that rounds to zero shows "0", never "-0".
export function formatValue(value) {
  if (Number.isInteger(value)) return String(value);
  return String(parseFloat(value.toFixed(4)));
}

// (x × y) ÷ z, the product first. Only where the product overflows although every term is
// finite is the quotient taken first, so that a result inside the double range shows as
// itself rather than as Infinity; every other result is the product first, bit for bit.
export function fourthProportional(x, y, z) {
  const product = x * y;
  if (Number.isFinite(product) || ![x, y, z].every(Number.isFinite)) return product / z;
  return (x / z) * y;
}

// The fourth proportional for the target key; the target's own value never enters.
const FORMULAS = {
  a: ({ b, c, d }) => fourthProportional(b, c, d),
  b: ({ a, d, c }) => fourthProportional(a, d, c),
  c: ({ a, d, b }) => fourthProportional(a, d, b),
  d: ({ b, c, a }) => fourthProportional(b, c, a),
};

// One pass of the solver: the state it changes to, or null when it changes nothing.
export function solverPass(state) {
  const { values, result } = state;
  const usable = FIELD_KEYS.filter((key) => isUsable(values[key]));

  let target = result;
  if (target === null) {
    if (usable.length !== 3) return null;
    target = FIELD_KEYS.find((key) => !usable.includes(key));
  }

  const othersUsable = FIELD_KEYS.every((key) => key === target || usable.includes(key));
  if (othersUsable) {
    const numbers = Object.fromEntries(FIELD_KEYS.map((key) => [key, parseFloat(values[key])]));
    const text = formatValue(FORMULAS[target](numbers));
    if (values[target] === text && result === target) return null;
    return { values: { ...values, [target]: text }, result: target };
  }

  // Only a chosen Result field gets here: without three inputs it shows "0", or stays
  // empty so that it shows its drawn "0".
  if (values[target] === "0" || values[target] === "") return null;
  return { values: { ...values, [target]: "0" }, result };
}

// Runs passes until one changes nothing. A pass makes at most one change and the target's
// formula never reads the target, so this ends after at most two passes.
export function settle(state) {
  let passes = 0;
  for (;;) {
    passes += 1;
    const next = solverPass(state);
    if (next === null) return { state, passes };
    state = next;
  }
}

// The three changes the page makes, each followed by the passes it implies. Every edit
// gives a new state object, also when the text is unchanged, so the page redraws and the
// box shows the kept text instead of what was typed.
export function setFieldText(state, key, text) {
  return settle({ values: { ...state.values, [key]: text }, result: state.result }).state;
}

export function selectResultField(state, key) {
  if (state.result === key) return state;
  return settle({ values: state.values, result: key }).state;
}

export function clearAll() {
  return settle(initialState).state;
}
