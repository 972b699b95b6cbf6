// Web build figures in headless Chromium (SwiftShader WebGL 2) on a landscape phone: time from page
// load to the first splash frame and to the first mission frame, download sizes, and the
// mission's frame time. Needs a web build (scripts/web-test makes one).
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";

import { buildDir, frames, openPage, query, startBrowser, tapName, waitFor, waitForRunning,
         waitForScene } from "../tests/web/browser.mjs";

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const session = await startBrowser();
try {
  const page = await openPage(session.browser);
  let pageBytes = 0;
  page.on("response", async (r) => {
    const length = Number(r.headers()["content-length"] || 0);
    if (r.url().startsWith(session.url)) pageBytes += length;
  });
  await page.goto(session.url);
  await waitForRunning(page);
  const splash = await waitFor("the first splash frame", () => page.evaluate(() => window.spSceneSeen.Splash), 30000);

  // Through the front end by touch, as fast as the screens allow.
  await waitForScene(page, "MainMenu", 30000);
  await waitFor("the consent question", async () => (await query(page, "active consentDialaog")).active, 5000);
  await tapName(page, "yes");
  await tapName(page, "Playbutton");
  await waitForScene(page, "GunSelection", 10000);
  await frames(page, 3);
  await tapName(page, "SelectButton");
  await waitForScene(page, "LevelSelection", 10000);
  await frames(page, 3);
  if ((await query(page, "active AdCloseButton")).active) await tapName(page, "AdCloseButton");
  await tapName(page, "CheckLevelIslocked0");
  const playAt = await page.evaluate(() => performance.now());
  await tapName(page, "Play");
  const mission = await waitFor("the first mission frame", () => page.evaluate(() => window.spSceneSeen.MissionCompound), 30000);

  // Frame times while the mission runs (its banner and the first wave).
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

  const files = readdirSync(buildDir).filter((f) => /^(index\.html|strikepoint\.(js|wasm|data)|sw\.js|manifest\.webmanifest|icon\.svg)$/.test(f));
  const sizes = Object.fromEntries(files.map((f) => [f, statSync(join(buildDir, f)).size]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);

  console.log("web: page load to first splash frame   %s ms", splash.toFixed(0));
  console.log("web: page load to first mission frame  %s ms (taps through the front end included)", mission.toFixed(0));
  console.log("web: Play tap to first mission frame   %s ms", (mission - playAt).toFixed(0));
  console.log("web: wasm %s, js %s, data %s; page weight %s (%s fetched on first load)",
              kib(sizes["strikepoint.wasm"]), kib(sizes["strikepoint.js"]), kib(sizes["strikepoint.data"]), kib(total), kib(pageBytes));
  console.log("web: mission frame time under SwiftShader at %dx%d CSS px: mean %s ms, p95 %s ms (%d frames)",
              page.viewport().width, page.viewport().height, mean.toFixed(1), p95.toFixed(1), times.length);
} finally {
  await session.close();
}
