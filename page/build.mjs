// Builds the page into the given folder under the fixed names the host embeds: the script
// bundle (esbuild), the stylesheet (Tailwind CLI), the entry document and the static images
// copied as they are. The build (cmake/page.cmake) names a folder of its own, so the sources
// stay as they are.
//
//   node build.mjs <output-dir>
import { execFileSync } from "node:child_process";
import { copyFileSync, cpSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";

if (process.argv.length !== 3) {
  console.error("usage: node build.mjs <output-dir>");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
// The product version comes from the build (CMakeLists.txt's project version), and so do the
// translations (po/, compiled by tools/compile_translations.mjs).
const version = process.env.ZIRFO_VERSION;
if (!version) throw new Error("ZIRFO_VERSION is not set: build the page through CMake, which sets it");
if (!process.env.ZIRFO_TRANSLATIONS) throw new Error("ZIRFO_TRANSLATIONS is not set: build the page through CMake, which sets it");
const translations = readFileSync(process.env.ZIRFO_TRANSLATIONS, "utf8");
const dist = resolve(process.argv[2]);
const assets = join(dist, "assets");

rmSync(dist, { recursive: true, force: true });
mkdirSync(assets, { recursive: true });

await esbuild.build({
  entryPoints: [join(here, "src/main.jsx")],
  outfile: join(assets, "index-D1oxfW9g.js"),
  bundle: true,
  format: "esm",
  minify: true,
  target: "es2022",
  jsx: "automatic",
  jsxImportSource: "preact",
  define: { ZIRFO_VERSION: JSON.stringify(version), ZIRFO_TRANSLATIONS: translations },
  legalComments: "none",
  logLevel: "warning",
});

execFileSync(
  process.execPath,
  [
    join(here, "node_modules/@tailwindcss/cli/dist/index.mjs"),
    "--input", join(here, "src/styles.css"),
    "--output", join(assets, "index-BH4ujeMQ.css"),
    "--minify",
  ],
  { cwd: here, stdio: "pipe" },
);

copyFileSync(join(here, "index.html"), join(dist, "index.html"));
cpSync(join(here, "public"), dist, { recursive: true });
