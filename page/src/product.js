// Fixed facts about the product that the page shows, the same in every language.
export const PRODUCT_NAME = "breltoZIRFO";
// Handed in by the page build (build.mjs), from CMakeLists.txt's project version.
export const VERSION = ZIRFO_VERSION;
export const MAKER_DOMAIN = "brelto.ch";
export const PRODUCT_PAGE_URL = "https://brelto.ch/breltozirfo?utm_source=breltozirfo&utm_medium=app";
