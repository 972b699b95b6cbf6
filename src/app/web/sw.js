// Keeps one build of the game so it starts without a network and without downloading it again.
// Each build has its own cache, filled whole at install; the page is answered from it, so a page and
// the files it loads always come from the same build. A new build installs beside the running one
// and takes over when the page asks, before anything of the old one starts (see index.html).
"use strict";
const FILES = /*FILES*/[];
// This build's own cache; the page reads its files from it by the same name (scripts/web-pack.mjs).
const CACHE = "%CACHE%";
// Names with a content hash never change; the rest is checked against the server's copy.
const hashed = (name) => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(name);

self.addEventListener("install", (event) => {
  // addAll keeps all or nothing: a build that fails half way is never used.
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: hashed(f) ? "default" : "no-cache" }))))
    .catch((e) => caches.delete(CACHE).then(() => { throw e; })));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("strikepoint") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Only the game's own files; anything else goes by untouched.
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === "navigate" || name === "") name = "index.html";
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((c) => c.match(name))
    .then((hit) => hit || fetch(request)));
});
