// Fixed facts about the product that the page shows, the same in every language.
export const PRODUCT_NAME = "breltoZIRFO";
export const VERSION = "1.5.3";
export const MAKER_DOMAIN = "brelto.ch";
export const PRODUCT_PAGE_URL = "https://brelto.ch/breltozirfo?utm_source=breltozirfo&utm_medium=app";
