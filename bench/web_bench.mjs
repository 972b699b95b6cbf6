// Web build figures in headless Chromium (SwiftShader WebGL 2) on a landscape phone (800x360 CSS px
// at device pixel ratio 3): bytes sent on a first visit and on a reload or reopening, whether a new
// build is picked up whole, a warm reload to the first splash frame against a page that only makes
// a WebGL 2 context and draws one frame, and the mission's frame time. The site is packed into a
// folder of its own (the new-build figure puts out a second build). Needs a web build
// (scripts/web-test makes one).
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { serve } from "../scripts/web-serve.mjs";
import { frames, openPage, packSite, query, startBrowser, tapName, waitFor, waitForRunning,
         waitForScene } from "../tests/web/browser.mjs";

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const mib = (n) => `${(n / 1048576).toFixed(2)} MB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const top = mkdtempSync(join(tmpdir(), "sp-web-bench-"));
const siteDir = join(top, "site");
const firstId = packSite(siteDir);
// The least a page can do to show a GPU picture: a WebGL 2 context and one drawn frame.
const bareDir = join(top, "bare");
mkdirSync(bareDir);
writeFileSync(join(bareDir, "index.html"), `<!doctype html><meta charset="utf-8"><canvas id="c" width="800" height="360"></canvas>
<script>const gl = document.getElementById("c").getContext("webgl2");
requestAnimationFrame(() => { gl.clearColor(0.1, 0.1, 0.2, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(() => { window.drawn = performance.now(); }); });</script>`);
const bare = await serve(bareDir, 0);

const session = await startBrowser({ dir: siteDir });
const rows = [];
const row = (figure, value, goal, met) => rows.push({ figure, value, goal, met });
try {
  let page = await openPage(session.browser);
  const sent = () => session.site.sent.bytes;
  const controlled = () => waitFor("the worker to keep the build", () => page.evaluate(async () =>
    !!navigator.serviceWorker.controller && (await caches.keys()).length === 1).catch(() => false), 60000);
  // Measured as the bare page is: the first animation frame after the first drawn one.
  const splashAt = async () => {
    const at = await waitFor("the first splash frame", () => page.evaluate(() => window.spFirstFrame), 30000);
    const scene = (await query(page, "scene")).name;
    if (scene !== "Splash") throw new Error(`the first frame drawn was not the splash but ${scene}`);
    return at;
  };

  // A first visit: the page, its files, and the worker keeping them.
  let mark = sent();
  await page.goto(session.url);
  await waitForRunning(page);
  const coldSplash = await splashAt();
  await controlled();
  const firstVisit = sent() - mark;
  row("bytes transferred on a first visit", mib(firstVisit), "<= 2.5 MB", firstVisit <= 2.5 * 1048576);

  // Warm reloads: nothing changed, everything from the worker's copy. Each is followed by a warm
  // reload of the bare page (loaded once first), so both see the same load of a shared machine.
  const barePage = await session.browser.newPage();
  await barePage.goto(bare.url);
  const warm = [], reloadBytes = [], bareTimes = [];
  for (let i = 0; i < 7; ++i) {
    mark = sent();
    await page.reload();
    await waitForRunning(page);
    warm.push(await splashAt());
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update())).catch(() => {});
    reloadBytes.push(sent() - mark);
    await barePage.reload();
    bareTimes.push(await waitFor("the bare frame", () => barePage.evaluate(() => window.drawn), 30000));
  }
  await barePage.close();
  // Reopening: the tab closed and the game opened again.
  mark = sent();
  await page.close();
  page = await openPage(session.browser);
  await page.goto(session.url);
  await waitForRunning(page);
  await splashAt();
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update())).catch(() => {});
  reloadBytes.push(sent() - mark);
  const worstReload = Math.max(...reloadBytes);
  row("bytes transferred on a reload or reopening", kib(worstReload), "<= 50 KB", worstReload <= 50 * 1024);

  const ratio = median(warm) / median(bareTimes);
  row("warm reload to the first splash frame", `${median(warm).toFixed(0)} ms = ${ratio.toFixed(2)}x a bare WebGL 2 page (${median(bareTimes).toFixed(0)} ms)`,
      "<= 1.5x", ratio <= 1.5);

  // Through the front end by touch to the mission, as fast as the screens allow.
  await waitForScene(page, "MainMenu", 30000);
  await waitFor("the consent question", async () => (await query(page, "active consentDialaog")).active, 5000);
  await tapName(page, "yes");
  await tapName(page, "Playbutton");
  await waitForScene(page, "GunSelection", 10000);
  await frames(page, 3);
  if ((await query(page, "active AdCloseButton")).active) await tapName(page, "AdCloseButton");
  await tapName(page, "SelectButton");
  await waitForScene(page, "LevelSelection", 10000);
  await frames(page, 3);
  if ((await query(page, "active AdCloseButton")).active) await tapName(page, "AdCloseButton");
  await tapName(page, "CheckLevelIslocked0");
  const playAt = await page.evaluate(() => performance.now());
  await tapName(page, "Play");
  const mission = await waitFor("the first mission frame", () => page.evaluate(() => window.spSceneSeen.MissionCompound), 30000);
  await frames(page, 10);
  const times = await page.evaluate(() => new Promise((done) => {
    const out = [];
    let last = performance.now();
    const end = last + 5000;
    const next = (now) => {
      out.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(next); else done(out);
    };
    requestAnimationFrame(next);
  }));
  times.sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const p95 = times[Math.min(times.length - 1, Math.floor(times.length * 0.95))];
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);

  // A new build put out: the next launch still runs the one it has while the new one installs;
  // the launch after runs the new one, all of it.
  const secondId = packSite(siteDir, "bench release");
  const launches = [];
  for (let i = 0; i < 4 && !launches.includes(secondId); ++i) {
    await page.reload();
    await waitFor("a build to start", () => page.evaluate(() => window.spState === "running" && window.spBuild.id).catch(() => null), 60000);
    const id = await page.evaluate(() => window.spBuild.id);
    const files = await page.evaluate(() => Object.values(window.spBuild.files));
    const loaded = await page.evaluate(() => [...performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.split("/").pop()),
                                              ...window.spLoaded.map((e) => e.name)].filter((n) => n.startsWith("strikepoint.")));
    if (loaded.some((f) => !files.includes(f))) launches.push("mixed");
    launches.push(id);
    if (id !== secondId)
      await waitFor("the new build to install", () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting)
        .catch(() => false), 60000).catch(() => {});
  }
  const at = launches.indexOf(secondId);
  const mixed = launches.includes("mixed");
  row("a new build is picked up", at < 0 ? "never" : `on launch ${at + 1} after it was put out${mixed ? ", files MIXED" : ", never mixed"}`,
      "next launch, never mixed", at >= 0 && !mixed && at <= 1);

  console.log("web: first splash frame on the first visit %s ms; Play tap to first mission frame %s ms",
              coldSplash.toFixed(0), (mission - playAt).toFixed(0));
  console.log("web: warm reloads to the first splash frame %s ms; bare page %s ms", warm.map((t) => t.toFixed(0)).join(", "),
              bareTimes.map((t) => t.toFixed(0)).join(", "));
  const w = Math.max(...rows.map((r) => r.figure.length));
  const v = Math.max(...rows.map((r) => r.value.length));
  for (const r of rows) console.log(`web: ${r.figure.padEnd(w)}  ${r.value.padEnd(v)}  goal ${r.goal} ${r.met ? "(met)" : "(NOT MET)"}`);
  console.log("web: mission frame time under SwiftShader at %dx%d CSS px (%dx%d drawn): mean %s ms, p95 %s ms (%d frames)",
              page.viewport().width, page.viewport().height, canvas[0], canvas[1], mean.toFixed(1), p95.toFixed(1), times.length);
  console.log("web: build %s -> %s", firstId, secondId);
} finally {
  await session.close();
  bare.server.close();
  rmSync(top, { recursive: true, force: true });
}
