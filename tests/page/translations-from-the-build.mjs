// Gives the page's modules what the page's build hands them: the translations it compiled from
// po/ (ZIRFO_TRANSLATIONS, as page/build.mjs defines it in the bundle). Loaded before the tests
// with `node --import`; CTest names the build's file in the environment variable of that name.
import { readFileSync } from "node:fs";

const file = process.env.ZIRFO_TRANSLATIONS;
if (!file) throw new Error("ZIRFO_TRANSLATIONS is not set: run the page's tests through CTest (ctest -R page_modules)");
globalThis.ZIRFO_TRANSLATIONS = JSON.parse(readFileSync(file, "utf8"));
