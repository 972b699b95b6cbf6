#!/usr/bin/env node
// Turns the web build into the folder that is put online: every file but the page, its manifest and
// the service worker gets its content hash in its name (so a browser may keep it for good), the
// page and the worker learn those names and the build's id, and each file gets a gzip and a brotli
// copy beside it for servers that send them (scripts/web-serve.mjs does).
// Usage: web-pack.mjs --bin DIR --page DIR --icons DIR --out DIR
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { promisify } from "node:util";
import { brotliCompress, constants, gzip } from "node:zlib";

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const k of ["bin", "page", "icons", "out"]) {
  if (!args[k]) {
    console.error("usage: web-pack.mjs --bin DIR --page DIR --icons DIR --out DIR");
    process.exit(2);
  }
}

const hash = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const hashedName = (name, bytes) => `${basename(name, extname(name))}.${hash(bytes)}${extname(name)}`;

// What the page and the worker are told: original name -> name online.
const assets = [
  ...["strikepoint.js", "strikepoint.wasm", "strikepoint.data"].map((f) => join(args.bin, f)),
  join(args.page, "icon.svg"),
  ...["icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"].map((f) => join(args.icons, f)),
];
const out = new Map();  // name online -> bytes
const names = {}, sizes = {};
for (const path of assets) {
  if (!existsSync(path)) {
    console.error(`web-pack: ${path} is missing (build the strikepoint target first)`);
    process.exit(1);
  }
  const bytes = readFileSync(path);
  const name = hashedName(basename(path), bytes);
  names[basename(path)] = name;
  sizes[basename(path)] = bytes.length;
  out.set(name, bytes);
}
// %NAME% in a page file is the name online of NAME.
const fill = (text) => text.replace(/%([A-Za-z0-9_.-]+\.[a-z]+)%/g, (m, n) => {
  if (!(n in names)) throw new Error(`web-pack: the page names ${n}, which the build does not have`);
  return names[n];
});

const manifest = fill(readFileSync(join(args.page, "manifest.webmanifest"), "utf8"));
const pageBody = fill(readFileSync(join(args.page, "index.html"), "utf8"));
// The build's id covers every byte the page can reach.
const id = hash([...[...out.keys()].sort(), manifest, pageBody].join("\n"));
const build = { id, cache: `strikepoint-${id}`, files: { js: names["strikepoint.js"], wasm: names["strikepoint.wasm"], data: names["strikepoint.data"] },
                sizes: { js: sizes["strikepoint.js"], wasm: sizes["strikepoint.wasm"], data: sizes["strikepoint.data"] } };
const page = pageBody.replace("/*SP_BUILD*/null", JSON.stringify(build));
out.set("index.html", Buffer.from(page));
out.set("manifest.webmanifest", Buffer.from(manifest));
// The page comes first: a worker that has it has the build. The launcher icons stay out: only an
// install asks for them, online.
const files = ["index.html", "manifest.webmanifest",
               ...[...out.keys()].filter((n) => !["index.html", "manifest.webmanifest"].includes(n) && extname(n) !== ".png").sort()];
const worker = readFileSync(join(args.page, "sw.js"), "utf8")
  .replace('"%CACHE%"', JSON.stringify(build.cache)).replace("/*FILES*/[]", JSON.stringify(files));
out.set("sw.js", Buffer.from(worker));

mkdirSync(args.out, { recursive: true });
// Each file appears whole: a server may be sending the folder while it is written.
const put = (name, bytes) => {
  const path = join(args.out, name);
  if (existsSync(path) && statSync(path).size === bytes.length && readFileSync(path).equals(bytes)) return;
  writeFileSync(path + ".part", bytes);
  renameSync(path + ".part", path);
};
const squeezable = new Set([".js", ".wasm", ".data", ".html", ".webmanifest", ".svg"]);
const brotli = promisify(brotliCompress), gz = promisify(gzip);
const keep = new Set();
await Promise.all([...out].map(async ([name, bytes]) => {
  put(name, bytes);
  keep.add(name);
  if (!squeezable.has(extname(name))) return;
  keep.add(name + ".br").add(name + ".gz");
  // A hashed name's copies hold the same bytes as long as they exist.
  const fresh = (ext) => name.match(/\.[0-9a-f]{12}\./) && existsSync(join(args.out, name + ext));
  if (!fresh(".br")) put(name + ".br", await brotli(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                                       [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
  if (!fresh(".gz")) put(name + ".gz", await gz(bytes, { level: 9 }));
}));
// The last build's files go: the worker of this one never asks for them.
for (const f of readdirSync(args.out)) if (!keep.has(f)) rmSync(join(args.out, f), { force: true });
console.log(`web-pack: build ${id} in ${args.out}`);
