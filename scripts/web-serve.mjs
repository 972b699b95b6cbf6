#!/usr/bin/env node
// Serves the web build on 127.0.0.1 only. Usage: web-serve.mjs [DIR] [PORT] (PORT 0 picks a free one).
// The build uses no threads, so it needs no cross-origin isolation headers; SP_WEB_ISOLATE=1 adds
// them for a build that would.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};

/// Starts the server; resolves to { server, port, url } once it listens.
export function serve(dir, port = 0, { isolate = process.env.SP_WEB_ISOLATE === "1", log = false } = {}) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    const bytes = { count: 0 };
    try {
      if (req.method !== "GET" && req.method !== "HEAD") { res.writeHead(405).end(); return; }
      const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
      // Never a file outside the build folder, whatever the path says.
      const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) { res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n"); return; }
      const body = await readFile(file);
      bytes.count = body.length;
      const headers = { "Content-Type": types[extname(file)] || "application/octet-stream",
                        "Content-Length": body.length, "Cache-Control": "no-cache" };
      if (isolate) {
        headers["Cross-Origin-Opener-Policy"] = "same-origin";
        headers["Cross-Origin-Embedder-Policy"] = "require-corp";
      }
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (e) {
      if (!res.headersSent) res.writeHead(400).end();
    } finally {
      if (log) console.log(`${req.method} ${req.url} ${res.statusCode} ${bytes.count}`);
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      const p = server.address().port;
      ok({ server, port: p, url: `http://127.0.0.1:${p}/` });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || "build/web/bin";
  const port = Number(process.argv[3] ?? 8080);
  const { url } = await serve(dir, port, { log: process.env.SP_WEB_LOG === "1" });
  console.log(`Strikepoint is served at ${url} (Ctrl+C stops it)`);
}
