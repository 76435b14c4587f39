// Core bundle, first part when the security settings ask for it: no script may change
// what every object inherits.
Object.freeze(Object.prototype);
