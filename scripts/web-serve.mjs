#!/usr/bin/env node
// Serves the web build on 127.0.0.1 only. Usage: web-serve.mjs [DIR] [PORT] (PORT 0 picks a free one).
// Files come pre-compressed from the build (NAME.br, NAME.gz beside NAME); names carrying a content
// hash are cached for a year, everything else is revalidated against its ETag on every load.
// The build uses no threads, so it needs no cross-origin isolation headers; SP_WEB_ISOLATE=1 adds
// them for a build that would.
import { createHash } from "node:crypto";
import { createReadStream } from "node:fs";
import { realpath, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { basename, extname, join, resolve, sep } from "node:path";
import { pipeline } from "node:stream/promises";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};

// NAME.0123456789.EXT: the build writes a new name whenever the content changes.
export const isHashedName = (name) => /\.[0-9a-f]{10,}\.[a-z0-9]+$/.test(name);

/// The port from the command line: a whole number 0..65535, else null.
export function parsePort(text) {
  if (typeof text !== "string" || !/^\d{1,5}$/.test(text)) return null;
  const n = Number(text);
  return n <= 65535 ? n : null;
}

// A strong ETag is the content's hash; a file is hashed once per (path, size, mtime).
const etags = new Map();
async function etagOf(file, info) {
  const key = `${file}\0${info.size}\0${info.mtimeMs}\0${info.ino}`;
  let tag = etags.get(key);
  if (!tag) {
    const h = createHash("sha256");
    await pipeline(createReadStream(file), h);
    tag = `"${h.digest("base64url").slice(0, 27)}"`;
    etags.set(key, tag);
  }
  return tag;
}

// The real file behind a path, or null when it is not a regular file inside the real root (a
// symlink may point anywhere; only where it ends up counts).
async function fileInside(root, path) {
  const real = await realpath(path).catch(() => null);
  if (!real || !real.startsWith(root + sep)) return null;
  const info = await stat(real).catch(() => null);
  return info && info.isFile() ? { real, info } : null;
}

function accepts(req, coding) {
  return (req.headers["accept-encoding"] || "").split(",").some((p) => {
    const [name, ...params] = p.trim().split(";");
    return name.trim() === coding && !params.some((q) => /^\s*q=0(\.0*)?\s*$/.test(q));
  });
}

/// Starts the server; resolves to { server, port, url, sent } once it listens. sent counts the bytes
/// of every response (status line, headers and body) since the start, and the requests.
export async function serve(dir, port = 0, { isolate = process.env.SP_WEB_ISOLATE === "1", log = false } = {}) {
  const root = await realpath(resolve(dir));
  const sent = { bytes: 0, requests: 0 };
  const server = createServer(async (req, res) => {
    let body = 0;
    try {
      if (req.method !== "GET" && req.method !== "HEAD") { res.writeHead(405).end(); return; }
      const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
      if (path.includes("\0")) { res.writeHead(400).end(); return; }
      const wanted = join(root, path.endsWith("/") ? path + "index.html" : path);
      const found = await fileInside(root, wanted);
      if (!found) { res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n"); return; }
      const name = basename(found.real);
      let { real: file, info } = found;
      let encoding = null;
      for (const [coding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (!accepts(req, coding)) continue;
        const packed = await fileInside(root, file + ext);
        if (packed) { ({ real: file, info } = packed); encoding = coding; break; }
      }
      const etag = await etagOf(file, info);
      const headers = {
        "Content-Type": types[extname(name)] || "application/octet-stream",
        "Cache-Control": isHashedName(name) ? "public, max-age=31536000, immutable" : "no-cache",
        "ETag": etag, "Vary": "Accept-Encoding",
      };
      if (encoding) headers["Content-Encoding"] = encoding;
      if (isolate) {
        headers["Cross-Origin-Opener-Policy"] = "same-origin";
        headers["Cross-Origin-Embedder-Policy"] = "require-corp";
      }
      const tags = (req.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
      if (tags.includes(etag) || tags.includes("*")) { res.writeHead(304, headers).end(); return; }
      headers["Content-Length"] = info.size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") { res.end(); return; }
      body = info.size;
      await pipeline(createReadStream(file), res);
    } catch (e) {
      if (!res.headersSent) res.writeHead(400).end();
      else res.destroy();
    } finally {
      sent.requests += 1;
      // The status line and headers as written (Node keeps them as one string).
      sent.bytes += (typeof res._header === "string" ? res._header.length : 0) + (res.statusCode === 200 ? body : 0);
      if (log) console.log(`${req.method} ${req.url} ${res.statusCode} ${body}`);
    }
  });
  await new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", ok);
  });
  const p = server.address().port;
  return { server, port: p, url: `http://127.0.0.1:${p}/`, sent };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || "build/web/site";
  const port = parsePort(process.argv[3] ?? "8080");
  if (port === null) {
    console.error(`web-serve: the port must be a number from 0 to 65535, not "${process.argv[3]}"`);
    process.exit(2);
  }
  try {
    const { url } = await serve(dir, port, { log: process.env.SP_WEB_LOG === "1" });
    console.log(`Strikepoint is served at ${url} (Ctrl+C stops it)`);
  } catch (e) {
    const why = e.code === "EADDRINUSE" ? `port ${port} is in use` : e.code === "ENOENT" ? `no folder ${dir}` : e.message;
    console.error(`web-serve: cannot serve ${dir}: ${why}`);
    process.exit(1);
  }
}
