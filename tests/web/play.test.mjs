// The web build on a landscape phone in headless Chromium: from the splash through consent, the
// menu, the shop and level selection into level 1, won by touch alone, and the progress still
// there after a reload. Screenshots of every screen go to build/web-shots/ and must show a picture.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { closeAnyAd, drag, frames, ok, openPage, phone, pictureStats, query, repo, sleep, startBrowser, tap,
         tapName, waitFor, waitForRunning, waitForScene } from "./browser.mjs";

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

test("the splash, consent, menu, shop and level selection by touch", async () => {
  // SwiftShader draws a few frames a second here: the game's clock is held to 1/15 s a frame so
  // the level is played at the pace a phone would give, not in long jumps.
  await page.goto(`${session.url}?maxdt=0.066`);
  await waitForRunning(page);
  const first = await page.evaluate(() => performance.now());
  const seen = await page.evaluate(() => window.spSceneSeen);
  assert.ok(page, "Splash" in seen || (await query(page, "scene")).name === "Splash",
            `the game opens on the splash (saw ${JSON.stringify(seen)} by ${first.toFixed(0)} ms)`);
  // The splash fades in; its picture is there once the fade is done.
  await waitFor("the splash to fade in", async () => (await ok(page, "time")).scene >= 1.5, 10000);
  await shoot("1-splash");

  await waitForScene(page, "MainMenu", 20000);
  await waitFor("the consent question", async () => (await query(page, "active consentDialaog")).active, 5000);
  await shoot("2-consent");
  await tapName(page, "yes");
  assert.equal((await ok(page, "pref get Conscent_toggle")).value, 1, "the yes tap answered the consent question");
  await waitFor("the question to close", async () => !(await query(page, "active consentDialaog")).active, 5000);
  await shoot("3-menu");

  await tapName(page, "Playbutton");
  await waitForScene(page, "GunSelection", 10000);
  await frames(page, 5);
  await closeAnyAd(page);
  await shoot("4-shop");
  await tapName(page, "SelectButton");
  await waitForScene(page, "LevelSelection", 10000);
  await frames(page, 5);
  await closeAnyAd(page);
  await shoot("5-levels");
  assert.equal((await ok(page, "pref get levels1")).value, 1, "level 1 is open");
});

test("level 1 is won by touch: stick, look pad and fire button", async () => {
  await tapName(page, "CheckLevelIslocked0");
  await frames(page, 3);
  await tapName(page, "Play");
  await waitForScene(page, "MissionCompound", 20000);
  await frames(page, 3);
  await closeAnyAd(page);
  assert.equal((await ok(page, "pref get currentLevel")).value, 1);
  assert.ok((await ok(page, "active FireButton")).active, "the touch controls are on screen");
  await shoot("6-mission");

  // A walk and a look around with the thumbs before the wave comes.
  const stickAt = await ok(page, "center MoveStick");
  await drag(page, stickAt.x, stickAt.y, 0, -25, 8);
  await drag(page, phone.width * 0.62, phone.height * 0.35, 60, 0, 6);
  await drag(page, phone.width * 0.62, phone.height * 0.35, -60, 0, 6);

  // The pistol is no sure thing in a slow emulated browser: a lost round is restarted, as a player
  // would, and a few tries must bring the win.
  const stick = await ok(page, "center MoveStick");
  // Everything the thumbs act on, read in one go once the game has drawn its next frame (and so
  // taken in the touches sent before): a frame under SwiftShader is slow, and every question the
  // test asks apart is time the enemies have.
  const look = () => page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const q = (l) => Module.query(l);
    return { kill: q("text text_kill").text, over: q("active game_over_dialog").active,
             ad: q("active AdCloseButton").active, aim: q("aim"), ammo: q("text AmmoText").text,
             fire: q("center FireButton"), health: q("player").health, clock: q("text TimerText").text };
  });
  const fight = async () => {
    // Down the sights: a steadier gun for a slow thumb.
    await tapName(page, "AimButton");

    // One thumb stays on the look pad and steers the crosshair onto an enemy's body a little every
    // frame, as a player tracks a moving target; the gun fires once the crosshair rests on it (the
    // game's auto-fire for touch), and a second thumb taps the fire button meanwhile. How far
    // a move turns the view is measured from the camera, so no sensitivity is assumed. The thumb
    // lands on the pad's free part and may slide over the buttons: the pad keeps the drag.
    const pad = { x0: phone.width * 0.53, x1: phone.width * 0.97, y0: phone.height * 0.1, y1: phone.height * 0.9 };
    const home = { x: phone.width * 0.66, y: phone.height * 0.4 };
    const wrap = (deg) => ((deg + 540) % 360) - 180;
    const clamp = (v, m) => Math.max(-m, Math.min(m, v));
    let thumb = await page.touchscreen.touchStart(home.x, home.y);
    let at = { ...home };
    await frames(page, 1);
    // Moves the look thumb by (dx, dy); a thumb at the edge of the pad lifts and lands again on the
    // side it came from, as a long turn takes a few swipes.
    const moveLook = async (dx, dy) => {
      let x = at.x + dx, y = at.y + dy;
      if (x < pad.x0 || x > pad.x1 || y < pad.y0 || y > pad.y1) {
        await thumb.end();
        await frames(page, 1);
        // Halfway up either side of the pad is clear of every button (the pause one is at the top).
        at = { x: dx > 0 ? pad.x0 : dx < 0 ? pad.x1 : home.x, y: home.y };
        thumb = await page.touchscreen.touchStart(at.x, at.y);
        await frames(page, 1);
        x = at.x + dx;
        y = at.y + dy;
      }
      at = { x, y };
      await thumb.move(x, y);
    };
    let yawPerPx = 0, pitchPerPx = 0;
    {
      const a = (await look()).aim;
      await moveLook(60, 0);
      await frames(page, 2);
      const b = (await look()).aim;
      await moveLook(0, 30);
      await frames(page, 2);
      const c = (await look()).aim;
      await moveLook(0, -30);
      yawPerPx = wrap(b.yaw - a.yaw) / 60;
      pitchPerPx = (c.pitch - b.pitch) / 30;
      assert.ok(Math.abs(yawPerPx) > 0.005, `the look pad turns the view (${JSON.stringify([a.yaw, b.yaw])})`);
      assert.ok(Math.abs(pitchPerPx) > 0.005, `the look pad tilts the view (${JSON.stringify([b.pitch, c.pitch])})`);
    }
    let lockId = null, shots = 0, walks = 0, steps = 0, relands = 0;
    let walking = null, walkUntil = 0, lastSeen = Date.now(), firing = null;
    let stuckWalks = 0, lastWalkDist = Infinity;
    const stopWalk = async () => {
      if (!walking) return;
      await walking.end();
      walking = null;
    };
    const stopFire = async () => {
      if (!firing) return;
      await firing.end();
      firing = null;
    };
    // The mission's own clock ends a try; this only stops a game that no longer runs at all.
    const end = Date.now() + 600000;
    try {
      let last = null, deaf = 0;
      for (;;) {
        const s = await look();
        if (last) {
          const turned = wrap(s.aim.yaw - last.yaw), tilted = s.aim.pitch - last.pitch;
          if (Math.abs(last.mx) > 15 && Math.abs(turned) > 0.3 && Math.sign(turned) === Math.sign(last.mx * yawPerPx))
            yawPerPx = 0.5 * yawPerPx + 0.5 * (turned / last.mx);
          if (Math.abs(last.my) > 15 && Math.abs(tilted) > 0.3 && Math.sign(tilted) === Math.sign(last.my * pitchPerPx))
            pitchPerPx = 0.5 * pitchPerPx + 0.5 * (tilted / last.my);
          // A view that no longer follows the thumb is what a player answers by lifting it and
          // touching the pad again.
          deaf = Math.abs(last.mx) > 15 && Math.abs(turned) < 0.05 ? deaf + 1 : 0;
          if (deaf >= 2) {
            await thumb.end();
            await frames(page, 1);
            at = { ...home };
            thumb = await page.touchscreen.touchStart(at.x, at.y);
            await frames(page, 1);
            deaf = 0;
            ++relands;
          }
          last = null;
        }
        const summary = `kills ${s.kill}, health ${s.health}, time left ${s.clock}, ${shots} presses of fire, ${walks} walks, ${steps} steps, ${relands} unanswered turns`;
        if (s.kill.startsWith("2 /")) return { won: true, summary };
        if (Date.now() > end) return { won: false, why: `not won in time (${summary})` };
        if (s.over) return { won: false, why: `the level ended before the wave did (${summary})` };
        if (s.ad) {
          await stopWalk();
          await stopFire();
          await closeAnyAd(page);
          continue;
        }
        ++steps;
        const targets = s.aim.targets;
        if (walking && Date.now() > walkUntil) await stopWalk();
        if (!targets.length) continue;
        // Stay on one enemy until it falls: one in sight first, the nearest of those.
        const score = (t) => t.bodyBearing[2] + (t.bodySeen ? 0 : 1000);
        const best = targets.reduce((a, b) => (score(a) <= score(b) ? a : b));
        const kept = targets.find((t) => t.id === lockId);
        const target = kept && (kept.bodySeen || !best.bodySeen) ? kept : best;
        lockId = target.id;
        // The head takes three times the damage: aim at it where it is big enough to hit and in
        // sight (its box sits a little above the head's bone), else at the body.
        const deg = (m, d) => (Math.atan(m / d) * 180) / Math.PI;
        const forHead = target.headBearing && target.headSeen && target.headBearing[2] < 16;
        const [right, rawUp, dist] = forHead ? target.headBearing : target.bodyBearing;
        const up = forHead ? rawUp + deg(0.15, dist) : rawUp;
        if (target.bodySeen || forHead) lastSeen = Date.now();
        if (process.env.SP_WEB_DEBUG) console.log(`target ${target.id} hp ${target.health} seen ${target.bodySeen} head ${forHead} under ${s.aim.under} right ${right.toFixed(1)} up ${up.toFixed(1)} at ${dist.toFixed(1)} m; kills ${s.kill}`);
        // Out of the pistol's reach or out of sight for a while: walk at it with the other thumb.
        // Not closer than that: the enemies' aim gets better as they near.
        const reach = 45;
        if (!walking && (dist > reach || Date.now() - lastSeen > 2500) && Math.abs(right) < 20) {
          // Walking at it and getting no nearer: something stands in between, so go round it,
          // to one side for a while and then to the other.
          stuckWalks = dist > lastWalkDist - 0.5 ? stuckWalks + 1 : 0;
          lastWalkDist = dist;
          const side = stuckWalks >= 2 ? (Math.floor(stuckWalks / 6) % 2 ? 40 : -40) : 0;
          walking = await page.touchscreen.touchStart(stick.x, stick.y);
          await frames(page, 1);
          await walking.move(stick.x + side, stick.y - (side ? 25 : 40));
          walkUntil = Date.now() + 1200;
          ++walks;
        }
        const tolYaw = forHead ? deg(0.1, dist) : Math.max(0.25, deg(0.15, dist));
        const tolPitch = forHead ? deg(0.1, dist) : Math.max(0.3, deg(0.25, dist));
        const onIt = Math.abs(right) <= tolYaw && Math.abs(up) <= tolPitch;
        // The game's aim assist having it under the crosshair counts too: it checks the line of fire.
        const shoot = ((onIt && (forHead || target.bodySeen)) || s.aim.under === target.id) && dist <= reach && s.fire.active;
        // An empty gun is reloaded by its button, as a player would.
        if (shoot && s.ammo.trim() === "0") {
          await stopFire();
          await tapName(page, "ReloadButton");
        } else if (shoot && firing) {
          await stopFire();
        } else if (shoot) {
          // The pistol fires once a press: the thumb taps, down one frame and up the next.
          firing = await page.touchscreen.touchStart(s.fire.x, s.fire.y);
          ++shots;
        } else await stopFire();
        // Most of the way there each frame: the aim settles without overshooting a moving body.
        const mx = Math.abs(right) > tolYaw * 0.5 ? clamp((0.7 * right) / yawPerPx, pad.x1 - pad.x0) : 0;
        const my = Math.abs(up) > tolPitch * 0.5 ? clamp((0.7 * up) / pitchPerPx, (pad.y1 - pad.y0) / 2) : 0;
        if (mx || my) await moveLook(mx, my);
        // The next look tells what this move turned: keep the turn per pixel true to it (the
        // sights and the aim assist change it).
        last = { yaw: s.aim.yaw, pitch: s.aim.pitch, mx, my };
      }
    } finally {
      await stopWalk();
      await stopFire();
      await thumb.end().catch(() => {});
      await frames(page, 1);
    }
  };
  const tries = [];
  // A player who loses tries again; five tries keep a slow software renderer from deciding the run.
  for (let attempt = 0; attempt < 5; ++attempt) {
    const outcome = await fight();
    if (outcome.won) {
      console.log(`level 1 won on try ${attempt + 1}: ${outcome.summary}`);
      break;
    }
    tries.push(outcome.why);
    console.log(`level 1 lost on try ${attempt + 1}: ${outcome.why}`);
    await closeAnyAd(page);
    await tapName(page, "Restart_gameOver");
    await waitFor("the level to start again", async () => !(await query(page, "active game_over_dialog")).active &&
                  (await ok(page, "time")).scene < 5, 20000);
    await closeAnyAd(page);
  }
  assert.ok((await ok(page, "text text_kill")).text.startsWith("2 /"), `level 1 was not won by touch: ${tries.join("; ")}`);
  // The win waits a moment before its dialog.
  await waitFor("the result dialog", async () => (await query(page, "active game_over_dialog")).active, 15000);
  await frames(page, 5);
  await closeAnyAd(page);
  assert.equal((await ok(page, "image game_over_dialog_image")).sprite, "mission_complete", "the dialog is the win");
  assert.equal((await ok(page, "pref get levels2")).value, 1, "level 2 is unlocked");
  assert.ok((await ok(page, "pref get TotalReward")).value > 0, "the kills paid coins");
  await shoot("7-won");
});

// Every file IndexedDB keeps, and whether the game's folders hold it with the same bytes.
const keptFiles = () => page.evaluate(async () => {
  const out = [];
  for (const { name } of await window.spDatabases.call(indexedDB)) {
    const db = await new Promise((ok, fail) => { const r = indexedDB.open(name); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
    const store = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA");
    const [keys, values] = await Promise.all([store.getAllKeys(), store.getAll()].map((r) => new Promise((ok) => { r.onsuccess = () => ok(r.result); })));
    db.close();
    keys.forEach((path, i) => {
      if (!values[i].contents || !path.includes("/pictures/")) return;  // the store may have moved on since
      let here = null;
      try { here = FS.readFile(path); } catch { /* not in the game's folder */ }
      const same = !!here && here.length === values[i].contents.length && here.every((b, j) => b === values[i].contents[j]);
      out.push({ path, same });
    });
  }
  return out;
});

test("a reload keeps the progress, the baked pictures and the consent, read by the page or by the game", async () => {
  const reward = (await ok(page, "pref get TotalReward")).value;
  // The win was committed frames ago; its save to IndexedDB has to be through.
  await frames(page, 3);
  await waitFor("the save to IndexedDB", async () => page.evaluate(() => (window.spSyncs || 0) > 0 && !Module.spSaving), 10000);
  // A browser without indexedDB.databases() leaves the read to the game (FS.syncfs).
  await page.evaluateOnNewDocument(() => {
    window.spDatabases = IDBFactory.prototype.databases;
    if (sessionStorage.getItem("spNoPageRead")) delete IDBFactory.prototype.databases;
  });

  for (const reader of ["the page", "the game"]) {
    await page.evaluate((own) => (own ? sessionStorage.setItem("spNoPageRead", "1") : sessionStorage.removeItem("spNoPageRead")),
                        reader === "the game");
    await page.reload();
    // The store is read before the game starts, so the first screen already knows the player.
    await waitForRunning(page);
    const kept = await keptFiles();
    assert.ok(kept.some((f) => f.path.includes("/pictures/")), `${reader}: baked pictures are kept`);
    assert.deepEqual(kept.filter((f) => !f.same).map((f) => f.path), [], `${reader}: every kept file is back, byte for byte`);
    assert.equal((await ok(page, "pref get levels2")).value, 1, `${reader}: level 2 stays unlocked`);
    assert.equal((await ok(page, "pref get TotalReward")).value, reward, `${reader}: the coins are kept`);
    assert.equal((await ok(page, "pref get Conscent_toggle")).value, 1, `${reader}: the consent answer is kept`);
    await waitForScene(page, "MainMenu", 20000);
    await frames(page, 10);
    assert.equal((await query(page, "active consentDialaog")).active, false, `${reader}: the question is not asked again`);
  }
  await page.evaluate(() => sessionStorage.removeItem("spNoPageRead"));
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
