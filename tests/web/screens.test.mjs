// The page around the game: one tab at a time on the store, fullscreen that comes back after it
// was left, the FULLSCREEN row, the screen QUIT leaves, and a page on its way out.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { frames, openPage, phone, pictureStats, query, repo, sleep, startBrowser, tap, tapName, waitFor, waitForRunning,
         waitForScene } from "./browser.mjs";

const shots = process.env.SP_WEB_SHOTS || join(repo, "build/web-shots");
let session, page;

before(async () => {
  mkdirSync(shots, { recursive: true });
  session = await startBrowser();
});

after(async () => {
  await session?.close();
});

const fullscreen = () => page.evaluate(() => !!document.fullscreenElement);

test("a second tab on the same store says so and does not start; it starts once the first has gone", async () => {
  const first = await openPage(session.browser);
  await first.goto(session.url);
  await waitForRunning(first);
  const second = await openPage(session.browser);
  await second.goto(session.url);
  await waitFor("the second tab to say the game is open elsewhere", () =>
    second.evaluate(() => document.getElementById("status").textContent.includes("already open in another window")), 10000);
  await sleep(1500);
  assert.equal(await second.evaluate(() => window.spState), "locked");
  assert.equal(await second.evaluate(() => typeof Module.ccall), "undefined", "the second tab's game never started");
  await second.screenshot({ path: join(shots, "10-second-tab.png") });
  // The first tab's lock goes with it, however it ends.
  await first.close();
  await waitForRunning(second, 30000);
  page = second;
});

test("fullscreen comes back at the first tap after it was left, and the FULLSCREEN row turns it off and on", async () => {
  await waitForScene(page, "MainMenu", 30000);
  await waitFor("the consent question", async () => (await query(page, "active consentDialaog")).active, 10000);
  await tapName(page, "yes");
  await waitFor("fullscreen at the first tap", fullscreen, 5000);
  // A back gesture or the browser's own control leaves it.
  await page.evaluate(() => document.exitFullscreen());
  await waitFor("fullscreen left", async () => !(await fullscreen()), 5000);
  await tap(page, phone.width / 2, phone.height * 0.12);
  await waitFor("fullscreen again at the next tap", fullscreen, 5000);

  await tapName(page, "SettingsButton");
  await waitFor("the settings", async () => (await query(page, "active SettingsWindow")).active, 10000);
  await tapName(page, "showPage4");
  await frames(page, 3);
  // On a phone the page may hold more rows than fit: the last ones are a scroll away.
  for (let i = 0; i < 8 && !(await query(page, "active fullscreen")).active; ++i) {
    if (!(await query(page, "active ScrollDown")).active) break;
    await tapName(page, "ScrollDown");
    await frames(page, 3);
  }
  assert.ok((await query(page, "active fullscreen")).active, "the Graphics page has a FULLSCREEN row");
  await page.screenshot({ path: join(shots, "11-graphics.png") });
  await tapName(page, "fullscreen");
  await waitFor("the row to turn it off", async () => !(await fullscreen()), 5000);
  assert.equal((await query(page, "pref get opt.fullscreen")).value, 0);
  await tap(page, phone.width / 2, phone.height * 0.05);
  await sleep(300);
  assert.equal(await fullscreen(), false, "turned off, a tap does not ask");
  await tapName(page, "fullscreen");
  await waitFor("the row to turn it on", fullscreen, 5000);
  assert.equal((await query(page, "pref get opt.fullscreen")).value, 1);
  await tapName(page, "Back");
  await waitFor("the settings to close", async () => !(await query(page, "active SettingsWindow")).active, 10000);
  await frames(page, 3);
});

test("QUIT clears the screen to a centred message with a button that reloads", async () => {
  await waitForScene(page, "MainMenu", 10000);
  await tapName(page, "ExitButton");
  await waitFor("the question", async () => (await query(page, "active ExitDialog")).active, 5000);
  await tapName(page, "Onyesclick");
  await waitFor("the game to stop", () => page.evaluate(() => window.spState === "stopped"), 10000);
  const box = await page.$eval("#closed div", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, text: e.textContent, align: getComputedStyle(e.parentElement).textAlign };
  });
  assert.equal(box.text, "Strikepoint has closed. Reload to play again.");
  assert.ok(Math.abs(box.x - phone.width / 2) < 4, `the message is centred across (${box.x})`);
  assert.ok(Math.abs(box.y - phone.height / 2) < phone.height * 0.2, `the message is near the middle (${box.y})`);
  assert.equal(await page.$eval("#canvas", (e) => getComputedStyle(e).visibility), "hidden", "the last frame is gone");
  assert.equal(await fullscreen(), false, "a closed game gives the screen back");
  const png = await page.screenshot({ path: join(shots, "12-closed.png") });
  const s = await pictureStats(page, png);
  assert.ok(s.topShare > 0.8, `the screen is cleared (${(s.topShare * 100).toFixed(0)}% one colour)`);
  const button = await page.$eval("#reload", (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
  await Promise.all([page.waitForNavigation(), page.touchscreen.tap(button.x, button.y)]);
  await waitForRunning(page, 60000);
  assert.equal(await page.$eval("#closed", (e) => getComputedStyle(e).display), "none");
});

test("a page on its way out stops the game and lets go of its GPU context; if it stays after all, it says so", async () => {
  await waitForRunning(page, 60000);
  await frames(page, 5);
  const gameTime = async () => (await query(page, "time")).real;
  const lost = () => page.evaluate(() => document.getElementById("canvas").getContext("webgl2").isContextLost());
  assert.equal(await lost(), false);
  // What a reload or a closed tab sends first; a navigation that then does not happen (a download,
  // say) leaves the page as it is here.
  await page.evaluate(() => window.dispatchEvent(new Event("beforeunload")));
  assert.equal(await lost(), true, "the context is given back at once");
  const stopped = await gameTime();
  await frames(page, 10);
  assert.equal(await gameTime(), stopped, "no more game frames");
  const status = () => page.evaluate(() => {
    const s = document.getElementById("status");
    return s.classList.contains("hidden") ? "" : s.textContent;
  });
  assert.equal(await status(), "", "nothing is said while the next page may still come");
  await waitFor("the page to say how to go on", async () => (await status()) === "The graphics context was lost. Reload to go on.", 10000);
  await page.reload();
  await waitForRunning(page, 60000);
});
