// The build's web server: only files inside its folder, whatever a symlink says; pre-compressed
// files, ETags and cache lifetimes as a phone's browser needs them; a clear line for a bad port.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { get } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, gzipSync } from "node:zlib";
import { after, before, test } from "node:test";

import { serve } from "../../scripts/web-serve.mjs";

const script = resolve(dirname(fileURLToPath(import.meta.url)), "../../scripts/web-serve.mjs");
let top, site;

// One GET; resolves to { status, headers, body } with the body as it came (not decoded).
function fetchRaw(path, headers = {}) {
  return new Promise((ok, fail) => {
    get({ host: "127.0.0.1", port: site.port, path, headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", fail);
  });
}

before(async () => {
  top = mkdtempSync(join(tmpdir(), "sp-serve-"));
  const root = join(top, "site"), secret = join(top, "secret");
  mkdirSync(join(root, "sub"), { recursive: true });
  mkdirSync(secret);
  writeFileSync(join(secret, "passwd"), "root:x:0:0\n");
  writeFileSync(join(root, "index.html"), "<!doctype html>page");
  writeFileSync(join(root, "sub", "inside.txt"), "inside");
  const wasm = Buffer.alloc(300000, "strikepoint ");
  writeFileSync(join(root, "strikepoint.0123456789ab.wasm"), wasm);
  writeFileSync(join(root, "strikepoint.0123456789ab.wasm.br"), brotliCompressSync(wasm));
  writeFileSync(join(root, "strikepoint.0123456789ab.wasm.gz"), gzipSync(wasm));
  // Links out of the folder, to a folder and to a file, and one that stays inside.
  symlinkSync(secret, join(root, "etc"));
  symlinkSync(join(secret, "passwd"), join(root, "passwd"));
  symlinkSync(join(root, "sub"), join(root, "alias"));
  // The served folder itself reached through a link: its real path is what counts.
  symlinkSync(root, join(top, "link-to-site"));
  site = await serve(join(top, "link-to-site"), 0);
});

after(() => {
  site?.server.close();
  rmSync(top, { recursive: true, force: true });
});

test("nothing outside the real folder is served, through a symlink or a path", async () => {
  for (const path of ["/etc/passwd", "/passwd", "/../secret/passwd", "/%2e%2e/secret/passwd", "/sub/../../secret/passwd",
                      "/index.html%00.txt"]) {
    const r = await fetchRaw(path);
    assert.ok(r.status === 404 || r.status === 400, `${path} answered ${r.status}`);
    assert.ok(!r.body.toString().includes("root:x"), `${path} leaked the file`);
  }
  assert.equal((await fetchRaw("/alias/inside.txt")).body.toString(), "inside", "a link that stays inside is followed");
  assert.equal((await fetchRaw("/")).body.toString(), "<!doctype html>page");
});

test("compressed files, strong ETags and cache lifetimes", async () => {
  const name = "/strikepoint.0123456789ab.wasm";
  const br = await fetchRaw(name, { "Accept-Encoding": "gzip, deflate, br" });
  assert.equal(br.status, 200);
  assert.equal(br.headers["content-encoding"], "br");
  assert.equal(br.headers["content-type"], "application/wasm");
  assert.ok(br.body.length < 10000, `the brotli copy is sent (${br.body.length} bytes)`);
  assert.match(br.headers["cache-control"], /max-age=31536000/);
  assert.match(br.headers["cache-control"], /immutable/);
  assert.match(br.headers.etag, /^"[^"]+"$/, "a strong ETag");
  const gz = await fetchRaw(name, { "Accept-Encoding": "gzip" });
  assert.equal(gz.headers["content-encoding"], "gzip");
  assert.notEqual(gz.headers.etag, br.headers.etag, "each encoding has its own ETag");
  const plain = await fetchRaw(name, { "Accept-Encoding": "br;q=0" });
  assert.equal(plain.headers["content-encoding"], undefined);
  assert.equal(plain.body.length, 300000, "the whole file, streamed");

  const page = await fetchRaw("/index.html");
  assert.equal(page.headers["cache-control"], "no-cache", "the page is revalidated");
  const again = await fetchRaw("/index.html", { "If-None-Match": page.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const stale = await fetchRaw("/index.html", { "If-None-Match": '"something-else"' });
  assert.equal(stale.status, 200);
  assert.ok(site.sent.bytes > 300000 && site.sent.requests >= 5, "what went out is counted");
});

test("a bad port is one line on stderr and a non-zero exit", async () => {
  for (const port of ["80a", "-1", "70000", ""]) {
    const r = await new Promise((ok) => execFile(process.execPath, [script, top, port], (err, stdout, stderr) =>
      ok({ code: err ? err.code : 0, stderr })));
    assert.notEqual(r.code, 0, `port "${port}" was taken`);
    const lines = r.stderr.trim().split("\n");
    assert.equal(lines.length, 1, `port "${port}": ${r.stderr}`);
    assert.match(lines[0], /port/);
  }
});
