// How the web build reaches a phone: the loading bar, a reload that downloads next to nothing, a
// new build taken up whole at the next launch, an offline start, and launcher icons that decode.
// The site is packed into a folder of this test's own, so it can put out a new build.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { openPage, packSite, repo, startBrowser, waitFor, waitForRunning } from "./browser.mjs";

const shots = process.env.SP_WEB_SHOTS || join(repo, "build/web-shots");
const reloadBudget = 50 * 1024;
let top, siteDir, session, page, firstId;

before(async () => {
  mkdirSync(shots, { recursive: true });
  top = mkdtempSync(join(tmpdir(), "sp-delivery-"));
  siteDir = join(top, "site");
  firstId = packSite(siteDir);
  session = await startBrowser({ dir: siteDir });
  page = await openPage(session.browser);
});

after(async () => {
  await session?.close();
  if (top) rmSync(top, { recursive: true, force: true });
});

// The game's files this document loaded, by name online.
// The game's files the page asked the network or the worker for, and those it read from the cache
// itself, as their answers name them: each once.
const loadedFiles = () => page.evaluate(() => [...new Set([
  ...performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.split("/").pop()),
  ...window.spLoaded.map((e) => e.name)])].filter((n) => n.startsWith("strikepoint.")));

const controlled = () => waitFor("the service worker to control the page",
                                 () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);

test("the first visit draws a loading bar that counts up to 100%", async () => {
  // A slow line, so the bar is seen on its way.
  const cdp = await page.createCDPSession();
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  await page.goto(session.url);
  // The words and the bar are read at one moment: a busy machine may be far on by the next read.
  const partWay = () => page.evaluate(() => {
    const fill = document.getElementById("fill");
    const p = window.spLoadProgress.at(-1);
    return p > 0 && p < 100 ? { p, text: document.getElementById("progress").textContent,
                                fill: fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width } : null;
  });
  let seen = null;
  await waitFor("the bar on its way", async () => (seen = await partWay()), 30000, 20);
  await page.screenshot({ path: join(shots, "0-loading.png") });
  assert.match(seen.text, /^\d+\.\d of \d+\.\d MB · \d+%$/, `the bar says bytes and percent: "${seen.text}"`);
  assert.ok(seen.text.endsWith(` ${seen.p}%`), `the words say the bar's percent: "${seen.text}" at ${seen.p}%`);
  assert.ok(Math.abs(seen.fill * 100 - seen.p) < 1.5, `the bar is filled as far as it says (${seen.fill.toFixed(3)} at ${seen.p}%)`);
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await waitForRunning(page);
  const steps = await page.evaluate(() => window.spLoadProgress);
  assert.equal(steps.at(-1), 100, "the bar ends full");
  assert.ok(steps.every((p, i) => i === 0 || p >= steps[i - 1]), "the bar never goes back");
  assert.ok(new Set(steps).size >= 10, `the bar moves in steps (${[...new Set(steps)].join(" ")})`);
  assert.ok(await page.$eval("#loader", (e) => getComputedStyle(e).display === "none"), "the bar goes once the game runs");
  assert.ok(page.log.some((l) => l.startsWith("render: software renderer")),
            `the browser's CPU renderer is known as one:\n${page.log.filter((l) => l.startsWith("render:")).join("\n")}`);
});

test("a reload with nothing changed transfers next to nothing", async () => {
  await controlled();
  const before = session.site.sent.bytes;
  await page.reload();
  await waitForRunning(page);
  // The worker's check for a new build is part of a launch.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const spent = session.site.sent.bytes - before;
  assert.ok(spent <= reloadBudget, `a reload sent ${spent} bytes (at most ${reloadBudget})`);
  assert.deepEqual((await loadedFiles()).sort(), Object.values(await page.evaluate(() => window.spBuild.files)).sort());
});

test("a new build is taken up whole at the next launch, and the old one is let go", async () => {
  const secondId = packSite(siteDir, "a new release");
  assert.notEqual(secondId, firstId);
  // This launch still runs the build it has; the new one installs meanwhile.
  await page.reload();
  await waitForRunning(page);
  assert.equal(await page.evaluate(() => window.spBuild.id), firstId, "the running build is not swapped under the player");
  await waitFor("the new build to install", () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.waiting);
  }), 60000);
  // The next launch is the new build, every file of it (the old page hands over and loads again).
  await page.reload();
  await waitFor("the new build to start", async () =>
    (await page.evaluate(() => window.spBuild && window.spBuild.id).catch(() => null)) === secondId, 60000);
  await waitForRunning(page);
  const files = await page.evaluate(() => window.spBuild.files);
  assert.deepEqual((await loadedFiles()).sort(), Object.values(files).sort(), "the page and its files are of one build");
  assert.deepEqual(await page.evaluate(() => caches.keys()), [`strikepoint-${secondId}`], "only the new build is kept");
});

test("offline, the kept build starts", async () => {
  await controlled();
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await waitForRunning(page);
  } finally {
    await page.setOfflineMode(false);
  }
});

test("the manifest's icons and the apple-touch icon exist and decode at their sizes", async () => {
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href, { cache: "no-store" })).json();
    const list = [...manifest.icons, { src: document.querySelector("link[rel=apple-touch-icon]").getAttribute("href"),
                                       sizes: "180x180", type: "image/png", purpose: "apple" }];
    return Promise.all(list.map(async (icon) => {
      const r = await fetch(new URL(icon.src, location.href), { cache: "no-store" });
      const blob = await r.blob();
      let width = 0, height = 0, opaque = false;
      try {
        const bmp = await createImageBitmap(blob);
        ({ width, height } = bmp);
        const c = new OffscreenCanvas(width, height).getContext("2d");
        c.drawImage(bmp, 0, 0);
        const px = c.getImageData(0, 0, width, height).data;
        opaque = px.every((v, i) => i % 4 !== 3 || v === 255);
      } catch { /* does not decode */ }
      return { ...icon, status: r.status, type: blob.type, width, height, opaque };
    }));
  });
  const png = icons.filter((i) => i.type === "image/png");
  for (const i of png) {
    assert.equal(i.status, 200, `${i.src} is served`);
    assert.equal(`${i.width}x${i.height}`, i.sizes, `${i.src} decodes at its size`);
    assert.ok(i.opaque, `${i.src} is opaque (a launcher shows no hole)`);
  }
  for (const want of ["192x192 any", "512x512 any", "512x512 maskable", "180x180 apple"])
    assert.ok(png.some((i) => `${i.sizes} ${i.purpose}` === want), `a ${want} icon: ${JSON.stringify(png.map((i) => i.src))}`);
});
