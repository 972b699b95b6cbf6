// The web build's fonts are cut down to a set of characters: every character of every text in the
// game's code must still be in each of them, and so must everything a keyboard can type.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

const fontDir = join(repo, "build/web/web-fonts");
const faces = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf"];

/// The text of every string literal in C++ source, escapes decoded; comments and #include lines
/// are no text the game draws.
export function stringLiterals(source) {
  const out = [];
  let i = 0;
  const n = source.length;
  while (i < n) {
    const c = source[i];
    if (c === "/" && source[i + 1] === "/") { i = source.indexOf("\n", i); if (i < 0) break; continue; }
    if (c === "/" && source[i + 1] === "*") { i = source.indexOf("*/", i + 2); if (i < 0) break; i += 2; continue; }
    if (c === "#" && /^#\s*include/.test(source.slice(i, i + 20))) { i = source.indexOf("\n", i); if (i < 0) break; continue; }
    if (c === "'" && !/[0-9a-fA-F]/.test(source[i - 1] || "")) {  // a char literal, not a digit separator
      i += source[i + 1] === "\\" ? 3 : 2;
      while (i < n && source[i] !== "'") ++i;
      ++i;
      continue;
    }
    if (c === "R" && source[i + 1] === '"' && !/\w/.test(source[i - 1] || "")) {
      const open = source.indexOf("(", i);
      const delim = ")" + source.slice(i + 2, open) + '"';
      const end = source.indexOf(delim, open);
      out.push(source.slice(open + 1, end));
      i = end + delim.length;
      continue;
    }
    if (c === '"') {
      let s = "";
      ++i;
      while (i < n && source[i] !== '"') {
        if (source[i] !== "\\") { s += source[i++]; continue; }
        const e = source[i + 1];
        const simple = { n: "\n", t: "\t", r: "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", a: "\x07", b: "\b", f: "\f", v: "\v" };
        if (e in simple) { s += simple[e]; i += 2; continue; }
        let m;
        if ((m = /^x([0-9a-fA-F]+)/.exec(source.slice(i + 1)))) { s += String.fromCodePoint(parseInt(m[1], 16)); i += 1 + m[0].length; continue; }
        if ((m = /^u([0-9a-fA-F]{4})|^U([0-9a-fA-F]{8})/.exec(source.slice(i + 1)))) {
          s += String.fromCodePoint(parseInt(m[1] || m[2], 16)); i += 1 + m[0].length; continue;
        }
        if ((m = /^[0-7]{1,3}/.exec(source.slice(i + 1)))) { s += String.fromCharCode(parseInt(m[0], 8)); i += 1 + m[0].length; continue; }
        s += e; i += 2;
      }
      ++i;
      out.push(s);
      continue;
    }
    ++i;
  }
  return out;
}

function sources(dir) {
  return readdirSync(dir).flatMap((f) => {
    const p = join(dir, f);
    if (statSync(p).isDirectory()) return sources(p);
    return /\.(cpp|h)$/.test(f) ? [p] : [];
  });
}

// Code point -> glyph name, from fonttools' dump of the font's character map.
function characterMap(font) {
  const xml = execFileSync("ttx", ["-q", "-t", "cmap", "-o", "-", font], { encoding: "utf8", maxBuffer: 64 << 20 });
  const map = new Map();
  for (const m of xml.matchAll(/<map code="0x([0-9a-f]+)" name="([^"]+)"/g)) map.set(parseInt(m[1], 16), m[2]);
  return map;
}

test("the literal reader sees texts, escapes and raw strings, and skips comments", () => {
  const got = stringLiterals(`// "not this"\n#include "nor/this.h"\nauto a = "KILLS: %d"; /* "nor" */ char q = '"';\n` +
                             `auto b = "caf\\xe9 \\u2026"; auto c = R"x(raw "one")x"; int big = 1'000'000; auto d = "last";`);
  assert.deepEqual(got, ["KILLS: %d", "caf\u00e9 \u2026", 'raw "one"', "last"]);
});

test("every character the game can draw is in every font of the web build", () => {
  for (const f of faces) assert.ok(existsSync(join(fontDir, f)), `${f} is missing from ${fontDir}: build the web preset`);
  const wanted = new Map();  // character -> a file that uses it
  for (const file of sources(join(repo, "src")))
    for (const text of stringLiterals(readFileSync(file, "utf8")))
      for (const ch of text) if (ch.codePointAt(0) >= 0x20 && !wanted.has(ch)) wanted.set(ch, file);
  // Whatever a keyboard types: letters, digits and punctuation, and the space.
  for (let c = 0x20; c <= 0x7e; ++c) if (!wanted.has(String.fromCharCode(c))) wanted.set(String.fromCharCode(c), "the keyboard");
  assert.ok(wanted.size >= 95, `only ${wanted.size} characters found in the sources`);
  for (const f of faces) {
    const map = characterMap(join(fontDir, f));
    const full = statSync(join("/usr/share/fonts/truetype/dejavu", f)).size;
    assert.ok(statSync(join(fontDir, f)).size < full / 4, `${f} is not cut down`);
    const missing = [...wanted].filter(([ch]) => !map.has(ch.codePointAt(0)) || map.get(ch.codePointAt(0)) === ".notdef");
    assert.deepEqual(missing.map(([ch, file]) => `U+${ch.codePointAt(0).toString(16).padStart(4, "0")} "${ch}" (${file})`), [],
                     `${f} lacks characters the game draws`);
  }
});
