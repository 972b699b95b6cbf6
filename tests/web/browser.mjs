// Shared by the browser test and the web benchmark: serve the build, start the system Chromium as
// a landscape phone, ask the game where things are, and touch them.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

import { serve } from "../../scripts/web-serve.mjs";

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const buildDir = process.env.SP_WEB_BUILD || join(repo, "build/web/site");
// A 2400 x 1080 phone held sideways: 800 x 360 CSS pixels at three device pixels each.
export const phone = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// The Debian Chromium on PATH (or SP_CHROMIUM); never a downloaded one.
export function findChromium() {
  if (process.env.SP_CHROMIUM) return process.env.SP_CHROMIUM;
  for (const name of ["chromium-headless-shell", "chromium", "chromium-browser"]) {
    try {
      const path = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (path) return path;
    } catch { /* not this one */ }
  }
  throw new Error("no Chromium on PATH: scripts/web-deps installs chromium-headless-shell");
}

/// Packs the web build into a site folder of its own, as scripts/web-pack.mjs does for build/web/site;
/// `variant` (any text) makes a build that differs from the plain one in its code file, as a new
/// release would. Resolves to the build's id.
export function packSite(out, variant = "") {
  const bin = join(repo, "build/web/bin");
  let from = bin;
  if (variant) {
    from = join(out + ".bin");
    mkdirSync(from, { recursive: true });
    for (const f of ["strikepoint.js", "strikepoint.wasm", "strikepoint.data"]) copyFileSync(join(bin, f), join(from, f));
    appendFileSync(join(from, "strikepoint.js"), `\n// ${variant}\n`);
  }
  const said = execFileSync(process.execPath, [join(repo, "scripts/web-pack.mjs"), "--bin", from, "--page", join(repo, "src/app/web"),
                                               "--icons", join(repo, "build/web/web-icons"), "--out", out], { encoding: "utf8" });
  if (variant) rmSync(from, { recursive: true, force: true });
  return /build ([0-9a-f]+)/.exec(said)[1];
}

/// Serves the build (or `dir`) and starts a fresh browser with an empty profile. close() undoes all
/// of it; `site.sent` counts the bytes the server sent.
export async function startBrowser({ dir = buildDir } = {}) {
  if (!existsSync(join(dir, "sw.js"))) throw new Error(`no web build in ${dir}: run scripts/web-deps and build the web preset`);
  const site = await serve(dir, 0);
  const profile = mkdtempSync(join(tmpdir(), "sp-chromium-"));
  const args = ["--headless", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                "--disable-extensions", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                // WebGL 2 without a GPU comes from SwiftShader, which new Chromium only lends on request.
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           defaultViewport: phone, protocolTimeout: 120000 });
  return {
    browser, url: site.url, site,
    async close() {
      await browser.close().catch(() => {});
      site.server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Notes the page time (ms since navigation) at which each screen was first drawn.
const sceneWatch = () => {
  window.spSceneSeen = {};
  const look = () => {
    if (window.spState === "running" && window.Module && Module.query) {
      const s = Module.query("scene");
      if (s.ok && !(s.name in window.spSceneSeen)) window.spSceneSeen[s.name] = performance.now();
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

/// A page set up as a landscape phone, with the game's log lines collected.
export async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.log = [];
  page.on("console", (m) => page.log.push(m.text()));
  page.on("pageerror", (e) => page.log.push(`page error: ${e.message}`));
  await page.evaluateOnNewDocument(sceneWatch);
  return page;
}

export async function query(page, line) {
  return page.evaluate((l) => (window.Module && Module.query ? Module.query(l) : { ok: false, error: "no game" }), line);
}

/// Asks a line that must succeed; its answer.
export async function ok(page, line) {
  const a = await query(page, line);
  assert.ok(a.ok, `${line}: ${a.error}`);
  return a;
}

/// Polls fn until it returns something truthy; throws with `what` after timeoutMs.
export async function waitFor(what, fn, timeoutMs = 30000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(everyMs);
  }
}

export async function waitForScene(page, name, timeoutMs = 30000) {
  return waitFor(`the ${name} screen`, async () => (await query(page, "scene")).name === name, timeoutMs);
}

export async function waitForRunning(page, timeoutMs = 60000) {
  return waitFor("the game to start", async () => {
    const state = await page.evaluate(() => window.spState);
    if (state === "failed") throw new Error(`the game failed to start:\n${page.log.join("\n")}`);
    return state === "running";
  }, timeoutMs);
}

/// Resolves after the page has drawn n more frames (the game runs one per animation frame). The
/// wait ends after all of a frame's callbacks, the game's included: a callback of ours may run
/// before the game's in the same frame, and a touch sent next would then land in that frame too.
export async function frames(page, n = 2) {
  await page.evaluate((count) => new Promise((done) => {
    const next = (left) => (left <= 0 ? setTimeout(done, 0) : requestAnimationFrame(() => next(left - 1)));
    next(count);
  }), n);
}

/// A finger down, held for a few frames, and up: what a tap is to the game, however slow it draws.
export async function tap(page, x, y, holdMs = 0) {
  await page.touchscreen.touchStart(x, y);
  await frames(page, 2);
  if (holdMs) await sleep(holdMs);
  await page.touchscreen.touchEnd();
  await frames(page, 2);
}

/// Taps the middle of a named canvas element.
export async function tapName(page, name, holdMs) {
  const c = await query(page, `center ${name}`);
  if (!c.ok) throw new Error(`no ${name} to tap: ${c.error}`);
  if (!c.active) throw new Error(`${name} is not showing`);
  await tap(page, c.x, c.y, holdMs);
}

/// A finger drag from one point by (dx, dy) in a few moves.
/// Screens show interstitials as a player moves on; a player closes them.
export async function closeAnyAd(page) {
  if ((await query(page, "active AdCloseButton")).active) {
    await tapName(page, "AdCloseButton");
    await frames(page, 3);
  }
}

export async function drag(page, x, y, dx, dy, steps = 4) {
  await page.touchscreen.touchStart(x, y);
  await frames(page, 1);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(x + (dx * i) / steps, y + (dy * i) / steps);
    await frames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await frames(page, 1);
}

/// What a screenshot holds: distinct colours (4 bits a channel), brightness spread and the share
/// of the most common colour. A blank or one-colour canvas shows as few colours and no spread.
export async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    let n = 0, sum = 0, sum2 = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      const lum = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
      sum += lum; sum2 += lum * lum; ++n;
    }
    const mean = sum / n;
    return { colours: counts.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)),
             topShare: Math.max(...counts.values()) / n, width: img.width, height: img.height };
  }, Buffer.from(png).toString("base64"));
}
