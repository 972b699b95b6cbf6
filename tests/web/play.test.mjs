// The web build on a landscape phone in headless Chromium: from the splash through consent, the
// menu, the shop and level selection into level 1, won by touch alone, and the progress still
// there after a reload. Screenshots of every screen go to build/web-shots/ and must show a picture.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { drag, frames, openPage, phone, pictureStats, query, repo, sleep, startBrowser, tap, tapName,
         waitFor, waitForRunning, waitForScene } from "./browser.mjs";

const shots = process.env.SP_WEB_SHOTS || join(repo, "build/web-shots");
let session, page;

before(async () => {
  mkdirSync(shots, { recursive: true });
  session = await startBrowser();
  page = await openPage(session.browser);
});

after(async () => {
  if (page) writeFileSync(join(shots, "console.log"), page.log.join("\n") + "\n");
  await session?.close();
});

// Saves the screen and checks it is a real picture, not a blank or one-colour canvas.
async function shoot(name) {
  const png = await page.screenshot({ path: join(shots, `${name}.png`) });
  const s = await pictureStats(page, png);
  assert.equal(s.width, phone.width * phone.deviceScaleFactor, `${name}: screenshot width`);
  assert.ok(s.colours >= 12, `${name}: only ${s.colours} colours on screen`);
  assert.ok(s.spread >= 6, `${name}: brightness spread ${s.spread.toFixed(1)} is a flat picture`);
  assert.ok(s.topShare < 0.9, `${name}: one colour covers ${(s.topShare * 100).toFixed(0)}% of the screen`);
  return s;
}

async function ok(line) {
  const a = await query(page, line);
  assert.ok(a.ok, `${line}: ${a.error}`);
  return a;
}

// Screens show interstitials as a player moves on; a player closes them.
async function closeAnyAd() {
  if ((await query(page, "active AdCloseButton")).active) {
    await tapName(page, "AdCloseButton");
    await frames(page, 3);
  }
}

test("the splash, consent, menu, shop and level selection by touch", async () => {
  await page.goto(session.url);
  await waitForRunning(page);
  const first = await page.evaluate(() => performance.now());
  const seen = await page.evaluate(() => window.spSceneSeen);
  assert.ok("Splash" in seen || (await query(page, "scene")).name === "Splash",
            `the game opens on the splash (saw ${JSON.stringify(seen)} by ${first.toFixed(0)} ms)`);
  // The splash fades in; its picture is there once the fade is done.
  await waitFor("the splash to fade in", async () => (await ok("time")).scene >= 1.5, 10000);
  await shoot("1-splash");

  await waitForScene(page, "MainMenu", 20000);
  await waitFor("the consent question", async () => (await query(page, "active consentDialaog")).active, 5000);
  await shoot("2-consent");
  await tapName(page, "yes");
  assert.equal((await ok("pref get Conscent_toggle")).value, 1, "the yes tap answered the consent question");
  await waitFor("the question to close", async () => !(await query(page, "active consentDialaog")).active, 5000);
  await shoot("3-menu");

  await tapName(page, "Playbutton");
  await waitForScene(page, "GunSelection", 10000);
  await frames(page, 5);
  await closeAnyAd();
  await shoot("4-shop");
  await tapName(page, "SelectButton");
  await waitForScene(page, "LevelSelection", 10000);
  await frames(page, 5);
  await closeAnyAd();
  await shoot("5-levels");
  assert.equal((await ok("pref get levels1")).value, 1, "level 1 is open");
});

test("level 1 is won by touch: stick, look pad and fire button", async () => {
  await tapName(page, "CheckLevelIslocked0");
  await frames(page, 3);
  await tapName(page, "Play");
  await waitForScene(page, "MissionCompound", 20000);
  await frames(page, 3);
  await closeAnyAd();
  assert.equal((await ok("pref get currentLevel")).value, 1);
  assert.ok((await ok("active FireButton")).active, "the touch controls are on screen");
  await shoot("6-mission");

  // A walk and a look around with the thumbs before the wave comes.
  const stickAt = await ok("center MoveStick");
  await drag(page, stickAt.x, stickAt.y, 0, -25, 8);
  await drag(page, phone.width * 0.62, phone.height * 0.35, 60, 0, 6);
  await drag(page, phone.width * 0.62, phone.height * 0.35, -60, 0, 6);

  // The pistol is no sure thing in a slow emulated browser: a lost round is restarted, as a player
  // would, and a few tries must bring the win.
  const stick = await ok("center MoveStick");
  const fight = async () => {
    // Down the sights: a steadier gun for a slow thumb.
    await tapName(page, "AimButton");

    // Turn each enemy's body into the crosshair with the look pad, walk in range with the stick and
    // fire. How far a drag turns the view is measured from the camera, so no sensitivity is assumed.
    const padX = phone.width * 0.6, padY = phone.height * 0.35;
    const clampDrag = (v) => Math.max(-220, Math.min(220, v));
    const wrap = (deg) => ((deg + 540) % 360) - 180;
    const view = async () => ok("aim");
    let yawPerPx = 0, pitchPerPx = 0;
    {
      const a = await view();
      await drag(page, padX, padY, 80, 0);
      const b = await view();
      await drag(page, padX, padY, 0, 40);
      const c = await view();
      yawPerPx = wrap(b.yaw - a.yaw) / 80;
      pitchPerPx = (c.pitch - b.pitch) / 40;
      assert.ok(Math.abs(yawPerPx) > 0.005, `the look pad turns the view (${JSON.stringify([a.yaw, b.yaw])})`);
      assert.ok(Math.abs(pitchPerPx) > 0.005, `the look pad tilts the view (${JSON.stringify([b.pitch, c.pitch])})`);
      await drag(page, padX, padY, 0, -40);
    }
    let lockId = null, shots = 0, walks = 0;
    let approach = { id: null, dist: 0, since: 0 };
    const end = Date.now() + 150000;
    for (;;) {
      const kill = (await ok("text text_kill")).text;
      if (kill.startsWith("2 /")) return { won: true };
      const summary = `kills ${kill}, ${shots} shots, ${walks} walks`;
      if (Date.now() > end) return { won: false, why: `not won in time (${summary})` };
      if ((await query(page, "active game_over_dialog")).active)
        return { won: false, why: `the level ended before the wave did (${summary})` };
      await closeAnyAd();
      const aim = await view();
      if (!aim.targets.length) { await sleep(200); continue; }
      // Stay on one enemy until it falls; the nearest one first.
      const target = aim.targets.find((t) => t.id === lockId) ||
                     aim.targets.reduce((a, b) => (a.bodyBearing[2] <= b.bodyBearing[2] ? a : b));
      lockId = target.id;
      const [right, up, dist] = target.bodyBearing;
      if (process.env.SP_WEB_DEBUG) console.log(`target ${target.id} hp ${target.health} right ${right.toFixed(1)} up ${up.toFixed(1)} at ${dist.toFixed(1)} m; kills ${kill}`);
      // Well inside the body's outline as seen from here: a miss costs more than a finer aim.
      const tolYaw = Math.max(0.25, (Math.atan(0.18 / dist) * 180) / Math.PI);
      const tolPitch = Math.max(0.3, (Math.atan(0.3 / dist) * 180) / Math.PI);
      if (Math.abs(right) <= tolYaw && Math.abs(up) <= tolPitch) {
        if (dist > 28) {
          // Out of the pistol's reach. Enemies come at the player; one that does not is walked at
          // with the stick.
          if (approach.id !== target.id || dist < approach.dist - 1) approach = { id: target.id, dist, since: Date.now() };
          if (Date.now() - approach.since < 1500) { await sleep(150); continue; }
          await page.touchscreen.touchStart(stick.x, stick.y);
          await frames(page, 1);
          await page.touchscreen.touchMove(stick.x, stick.y - 40);
          await sleep(1000);
          await page.touchscreen.touchEnd();
          await frames(page, 1);
          ++walks;
          continue;
        }
        // The last kill takes the controls away with the win.
        const fire = await ok("center FireButton");
        if (!fire.active) continue;
        // An empty gun is reloaded by its button, as a player would.
        if ((await ok("text AmmoText")).text.trim() === "0") await tapName(page, "ReloadButton");
        // One shot, then aim again: the kick of each shot moves the view.
        await tap(page, fire.x, fire.y);
        ++shots;
        continue;
      }
      // A drag of a pixel or two may not register as a move at all.
      const atLeast = (v, off) => (Math.abs(off) < 0.05 ? 0 : Math.sign(v) * Math.max(3, Math.abs(v)));
      const mx = clampDrag(atLeast(right / yawPerPx, right)), my = clampDrag(atLeast(up / pitchPerPx, up));
      await drag(page, padX, padY, mx, my);
      // Keep the turn per pixel true to what the drag did (aiming down the sights changes it).
      const after = await view();
      const turned = wrap(after.yaw - aim.yaw), tilted = after.pitch - aim.pitch;
      if (Math.abs(mx) > 10 && Math.abs(turned) > 0.2) yawPerPx = 0.5 * yawPerPx + 0.5 * (turned / mx);
      if (Math.abs(my) > 10 && Math.abs(tilted) > 0.2) pitchPerPx = 0.5 * pitchPerPx + 0.5 * (tilted / my);
    }
  };
  const tries = [];
  for (let attempt = 0; attempt < 3; ++attempt) {
    const outcome = await fight();
    if (outcome.won) break;
    tries.push(outcome.why);
    await closeAnyAd();
    await tapName(page, "Restart_gameOver");
    await waitFor("the level to start again", async () => !(await query(page, "active game_over_dialog")).active &&
                  (await ok("time")).scene < 5, 20000);
    await closeAnyAd();
  }
  assert.ok((await ok("text text_kill")).text.startsWith("2 /"), `level 1 was not won by touch: ${tries.join("; ")}`);
  // The win waits a moment before its dialog.
  await waitFor("the result dialog", async () => (await query(page, "active game_over_dialog")).active, 15000);
  await frames(page, 5);
  await closeAnyAd();
  assert.equal((await ok("image game_over_dialog_image")).sprite, "mission_complete", "the dialog is the win");
  assert.equal((await ok("pref get levels2")).value, 1, "level 2 is unlocked");
  assert.ok((await ok("pref get TotalReward")).value > 0, "the kills paid coins");
  await shoot("7-won");
});

test("a reload keeps the progress and does not ask about ads again", async () => {
  const reward = (await ok("pref get TotalReward")).value;
  // The win was committed frames ago; its save to IndexedDB has to be through.
  await frames(page, 3);
  await waitFor("the save to IndexedDB", async () => page.evaluate(() => (window.spSyncs || 0) > 0 && !Module.spSaving), 10000);

  await page.reload();
  // The store is read before the game starts, so the first screen already knows the player.
  await waitForRunning(page);
  assert.equal((await ok("pref get levels2")).value, 1, "level 2 stays unlocked");
  assert.equal((await ok("pref get TotalReward")).value, reward, "the coins are kept");
  assert.equal((await ok("pref get Conscent_toggle")).value, 1, "the consent answer is kept");
  await waitForScene(page, "MainMenu", 20000);
  await frames(page, 10);
  assert.equal((await query(page, "active consentDialaog")).active, false, "the question is not asked again");
  await shoot("8-after-reload");
});

test("offline, the network guard's dialog comes up as on desktop, and goes when the line is back", async () => {
  await page.setOfflineMode(true);
  try {
    await page.reload();  // the service worker answers from its copy when the network does not
    await waitForRunning(page);
    await waitFor("the no-internet dialog", async () => (await query(page, "active nointernetDialog")).active, 20000);
    await shoot("9-offline");
  } finally {
    await page.setOfflineMode(false);
  }
  await waitFor("the dialog to close", async () => !(await query(page, "active nointernetDialog")).active, 20000);
});
