// The web build in headless Chromium held as a phone: a landscape 844x390
// screen at pixel ratio 3 with touch. The test plays the page as a player
// would, by touches, and reads what the player sees (the page's pixels) and
// what the game says (its log lines in the console, and Module.probe() for
// where its buttons and enemies are).
//
//   cd web/test && npm ci && node --test        (after ./web.sh --build-only)
//   VELMORA_CHROMIUM=/path/to/chromium          another browser
//   VELMORA_WEB_SHOTS=dir                       where the screenshots go (build-web/shots)
//   VELMORA_WEB_SITE=dir                        another build's site (build-web/site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.VELMORA_WEB_SITE || path.join(ROOT, 'build-web/site');
const SHOTS = process.env.VELMORA_WEB_SHOTS || path.join(ROOT, 'build-web/shots');
const BROWSER = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 844, height: 390 };
// The phone's page counts at most 1/20 s of game time a frame: SwiftShader
// draws it at 16-25 frames a second on 15 cores and ~5 on two, and at the
// window's own cap (0.25 s) a slow machine's stage would run on between two
// touches. On a fast machine nothing changes.
const PHONE_PAGE = '?max-frame=0.05';

let server, url, browser, context, page, cdp;
const consoleLines = [];
const problems = [];  // errors in the console and uncaught exceptions

before(async () => {
  // Missing pieces fail the run: a browser test that cannot run has not passed.
  assert.ok(existsSync(BROWSER), `no browser at ${BROWSER}: run ./setup.sh web (installs chromium)`);
  for (const file of ['index.html', 'velmora.js', 'velmora.wasm', 'sw.js', 'manifest.webmanifest'])
    assert.ok(existsSync(path.join(SITE, file)), `${SITE}/${file} is missing: run ./web.sh --build-only`);
  mkdirSync(SHOTS, { recursive: true });
  ({ server, url } = await startServer(SITE, 0));
  browser = await chromium.launch({
    executablePath: BROWSER,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  context = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/126.0 Mobile Safari/537.36',
  });
  page = await context.newPage();
  page.on('console', (message) => {
    const line = message.text();
    consoleLines.push(line);
    if (message.type() === 'error') problems.push(line);
  });
  page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  cdp = await context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// --- what the game says ---------------------------------------------------

async function probe(on = page) {
  return on.evaluate(() => (window.Module && Module.probe && document.body.dataset.game === 'running')
    ? Module.probe() : null);
}

// Polls `condition(state)` with the game's state until it holds; the last state.
async function waitFor(what, condition, timeoutMs = 60000, on = page) {
  const end = Date.now() + timeoutMs;
  let state = null;
  while (Date.now() < end) {
    if (problems.length) break;  // the game failed: no use waiting for it
    state = await probe(on);
    if (state && condition(state)) return state;
    await on.waitForTimeout(100);
  }
  assert.fail(`${what}: ${problems.length ? 'errors: ' + problems.join('; ') : 'not within ' + timeoutMs / 1000 + ' s'}; last state ${JSON.stringify(state)}; ` +
              `last lines:\n${consoleLines.slice(-15).join('\n')}`);
}

async function waitForLine(pattern, from, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const line = consoleLines.slice(from).find((l) => pattern.test(l));
    if (line) return line;
    await page.waitForTimeout(100);
  }
  assert.fail(`no console line ${pattern}; last lines:\n${consoleLines.slice(-15).join('\n')}`);
}

function noProblems(step) {
  assert.deepEqual(problems, [], `errors in the console by ${step}`);
}

async function loadGame() {
  await waitFor('the game runs', (s) => s.screen[0] > 0);
}

// --- what the player sees and touches -------------------------------------

// A point of the game's drawable (pixels, origin bottom left) in the page's
// CSS pixels, where a finger touches.
async function toPage(state, [x, y], on = page) {
  const box = state.box || await on.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const [w, h] = state.screen;
  return { x: box.left + (x / w) * box.width, y: box.top + ((h - y) / h) * box.height };
}

async function centreOf(state, rect, on = page) {
  return toPage(state, [rect[0] + rect[2] / 2, rect[1] + rect[3] / 2], on);
}

// Chromium tracks at most 16 touch points and takes their ids as slots:
// fingers come back as ids 1..15 (0 is the look thumb's).
let lastFinger = 0;
const newFinger = () => (lastFinger = lastFinger % 15 + 1);
async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

async function tap(point) {
  const finger = { x: point.x, y: point.y, id: newFinger() };
  await touch('touchStart', [finger]);
  await page.waitForTimeout(50);
  await touch('touchEnd', []);
}

// Waits for `count` of the page's animation frames: the game has run that many.
async function frames(count, on = page) {
  await on.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Waits until the game's clock has run `seconds` on from now (the stage runs).
async function gameSecondsPass(seconds, timeoutMs = 30000) {
  const start = (await probe()).gameTime;
  return waitFor(`${seconds} s of game time`, (s) => s.gameTime >= start + seconds, timeoutMs);
}

// A shown button by its object's name that a touch at its centre reaches.
const button = (state, name) => (state.buttons || []).find((b) => b.name === name && b.pressable);

// A phone of the test: its page and the CDP session its touches go through.
const phone = () => ({ page, cdp });

async function tapOn({ page: on, cdp: session }, point) {
  const finger = { x: point.x, y: point.y, id: newFinger() };
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
  await on.waitForTimeout(50);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Waits until the button `name` can be pressed, and touches it. The state it touched.
// Touches the button `name` once it stands still: panels slide in on real time,
// and a slow machine's touch would land where the button was a moment before.
async function pressOn(device, name, timeoutMs = 60000) {
  let last = null;
  const state = await waitFor(`${name} to touch, standing still`, (s) => {
    const found = button(s, name);
    const rect = found ? JSON.stringify(found.rect) : null;
    const still = rect !== null && rect === last;
    last = rect;
    return still;
  }, timeoutMs, device.page);
  await tapOn(device, await centreOf(state, button(state, name).rect, device.page));
  return state;
}

// The crystal's height on the screen as a share of the screen's: what the field
// of view makes of it, whatever the drawable's pixel count.
const crystalShare = (state) => state.crystal[2] / state.screen[1];

// The colours of the page's screenshot in a CSS rectangle, read back in the
// page's own image decoder: [[r,g,b] 0..255, ...].
async function pixels(name, clip) {
  const whole = await page.screenshot({ path: path.join(SHOTS, name + '.png') });
  const scale = 3;
  return page.evaluate(async ({ png, clip, scale }) => {
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const image = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const x = Math.round(clip.x * scale), y = Math.round(clip.y * scale);
    const w = Math.max(1, Math.round(clip.width * scale)), h = Math.max(1, Math.round(clip.height * scale));
    const data = g.getImageData(x, y, w, h).data;
    const out = [];
    for (let i = 0; i < data.length; i += 4) out.push([data[i], data[i + 1], data[i + 2]]);
    return { size: [image.width, image.height], colours: out };
  }, { png: whole.toString('base64'), clip, scale });
}

function share(colours, accept) {
  return colours.filter(accept).length / colours.length;
}

const near = (target, tolerance) => (c) => c.every((v, i) => Math.abs(v / 255 - target[i]) <= tolerance);

// --- the phone's session, in order -----------------------------------------

test('the page loads with no error and draws the main menu', async () => {
  await page.goto(url + PHONE_PAGE);
  // The loading bar is there before the game has drawn anything.
  assert.ok(await page.locator('#loading .bar').count(), 'a loading bar');
  const state = await waitFor('the main menu with a pressable Begin', (s) => s.menu && s.begin && s.begin.pressable);
  noProblems('the menu');
  assert.ok(consoleLines.some((l) => l.includes('Window:')), 'the game logs its window to the console');

  // The canvas fills the phone's screen; its drawable follows the pixel ratio (capped).
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.width, r.height];
  });
  assert.deepEqual(box, [PHONE.width, PHONE.height]);
  assert.ok(state.screen[0] >= PHONE.width * 2 && state.screen[1] >= PHONE.height * 2,
            `drawable ${state.screen} at twice the CSS size or more`);

  // The Begin button: its own colour fills it, beside its light label, as in the window.
  await page.waitForTimeout(1500);  // the panel's slide-in settles
  const settled = await probe();
  const [x, y, w, h] = settled.begin.rect;
  const corner = await toPage(settled, [x + w * 0.08, y + h * 0.75]);
  const patch = await pixels('menu', { x: corner.x - 2, y: corner.y - 2, width: 4, height: 4 });
  assert.deepEqual(patch.size, [PHONE.width * 3, PHONE.height * 3]);
  assert.ok(share(patch.colours, near(settled.begin.color, 0.15)) > 0.8,
            `Begin's colour ${settled.begin.color} at its place; saw ${JSON.stringify(patch.colours.slice(0, 4))}`);
  // The page is not one flat colour: the scene is drawn around the button.
  const wide = await pixels('menu-wide', { x: 0, y: 0, width: PHONE.width, height: PHONE.height });
  const distinct = new Set(wide.colours.filter((_, i) => i % 7 === 0).map((c) => c.join(','))).size;
  assert.ok(distinct > 200, `a finished scene, ${distinct} distinct colours`);
});

test('touching Begin then Ready starts the stage', async () => {
  let state = await probe();
  await tap(await centreOf(state, state.begin.rect));
  state = await waitFor('the Ready button', (s) => s.ready && s.ready.pressable, 20000);
  await tap(await centreOf(state, state.ready.rect));
  state = await waitFor('the stage with its HUD', (s) => s.stage && !s.menu, 20000);
  await pixels('stage', { x: 0, y: 0, width: 1, height: 1 });
  noProblems('the stage start');
});

// How far yaw `a` stands to the right of yaw `b`, in degrees from -180 to 180:
// the view's yaw wraps from 359 to 0.
const yawPast = (a, b) => ((a - b + 540) % 360) - 180;

// Holds the look ring dragged left until the view's yaw is back at `yaw`.
async function turnViewBackTo(yaw) {
  let state = await probe();
  const ring = await centreOf(state, state.look.rect);
  const thumb = { x: ring.x, y: ring.y, id: 0 };
  await touch('touchStart', [thumb]);
  for (let step = 1; step <= 5; ++step) {
    await touch('touchMove', [{ ...thumb, x: ring.x - step * 6 }]);
    await page.waitForTimeout(30);
  }
  const end = Date.now() + 60000;
  while (Date.now() < end && yawPast(state.view[1], yaw) > 1) {
    await page.waitForTimeout(30);
    state = await probe();
  }
  await touch('touchEnd', [{ ...thumb, x: ring.x - 30 }]);
  assert.ok(yawPast(state.view[1], yaw) <= 1, `dragging left turns the view back: yaw ${state.view[1]}, wanted ${yaw}`);
}

let goldAfterKill = 0;
test('touches on the road kill an enemy while the other thumb turns the view; the gold rises', async () => {
  const start = await waitFor('an enemy within reach on the road, and the look ring', (s) => s.target && s.look, 60000);
  const goldBefore = start.gold;
  // One thumb on the look ring, dragged to the right and held there: the view turns.
  const ring = await centreOf(start, start.look.rect);
  const thumb = { x: ring.x, y: ring.y, id: 0 };
  await touch('touchStart', [thumb]);
  for (let step = 1; step <= 5; ++step) {
    await touch('touchMove', [{ ...thumb, x: ring.x + step * 6 }]);
    await page.waitForTimeout(30);
  }
  const held = { ...thumb, x: ring.x + 30 };
  let state = await waitFor('the ring dragged', (s) => s.look && s.look.dragging, 5000);
  // The other hand taps whatever enemy is within reach; every touch lists the held thumb too.
  const end = Date.now() + 240000;
  while (Date.now() < end && state.gold <= goldBefore) {
    if (state.target) {
      const point = await toPage(state, state.target);
      const finger = { x: point.x, y: point.y, id: newFinger() };
      await touch('touchStart', [held, finger]);
      await page.waitForTimeout(50);
      await touch('touchEnd', [finger]);  // the points a touchEnd lists are the ones lifted
    }
    await page.waitForTimeout(400);
    state = await probe();
  }
  assert.ok(state.look.dragging, 'the taps of the other hand leave the thumb\'s drag alone');
  const turned = yawPast(state.view[1], start.view[1]);
  await touch('touchEnd', [held]);
  assert.ok(state.gold > goldBefore, `gold ${goldBefore} -> ${state.gold} after tapping enemies`);
  assert.ok(turned > 2, `dragging right turns the view right: yaw ${start.view[1]} -> ${state.view[1]}`);
  const released = await waitFor('the ring let go', (s) => !s.look.dragging, 5000);
  // Dragged left, the view turns back to the road the enemies come along.
  await turnViewBackTo(start.view[1]);
  goldAfterKill = released.gold;
  await pixels('stage-kill', { x: 0, y: 0, width: 1, height: 1 });
  noProblems('the first kills');
});

test('fast and two-finger taps on the field log no console error', async () => {
  const state = await waitFor('the stage going on', (s) => s.stage && !s.paused && s.timeScale > 0.5, 10000);
  const [w, h] = state.screen;
  // The middle of the field, clear of the HUD: touches as fast as the browser
  // takes them (each one's start and end sent together), one finger and two,
  // some lifted together and some one by one.
  let taps = 0;
  while (taps < 40) {
    const at = await toPage(state, [w * (0.3 + 0.4 * Math.random()), h * (0.45 + 0.25 * Math.random())]);
    const one = { x: at.x, y: at.y, id: newFinger() };
    const two = { x: at.x + 30, y: at.y + 12, id: newFinger() };
    const kind = taps++ % 3;
    if (kind === 0) await Promise.all([touch('touchStart', [one]), touch('touchEnd', [])]);
    else if (kind === 1) await Promise.all([touch('touchStart', [one, two]), touch('touchEnd', [])]);
    else await Promise.all([touch('touchStart', [one, two]), touch('touchEnd', [one]), touch('touchEnd', [])]);
  }
  await frames(10);
  noProblems('fast and two-finger tapping');
});

test('a hidden tab pauses the stage and mutes; back again, the pause menu waits', async () => {
  const from = consoleLines.length;
  // Another tab in front of the game's: the browser hides the game's page.
  const other = await context.newPage();
  await other.goto(url + 'manifest.webmanifest');
  await other.bringToFront();
  let hidden = await page.evaluate(() => document.visibilityState);
  if (hidden !== 'hidden') {
    // Headless shells may keep every tab "visible": tell the page as the browser would.
    await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false }).catch(() => {});
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    hidden = await page.evaluate(() => document.visibilityState);
  }
  assert.equal(hidden, 'hidden');
  await waitForLine(/Page: hidden; sound off/, from);
  await other.close();
  await page.bringToFront();
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitForLine(/Page: visible again/, from);
  const state = await waitFor('the pause menu', (s) => s.paused, 10000);
  const time = state.gameTime;
  await page.waitForTimeout(1000);
  const later = await probe();
  assert.equal(later.timeScale, 0, 'the paused stage keeps its clock still');
  assert.ok(Math.abs(later.gameTime - time) < 1e-3, `game time ${time} -> ${later.gameTime} while paused`);
  await pixels('paused', { x: 0, y: 0, width: 1, height: 1 });
  // Only the player's own touch on Resume goes on.
  await tap(await centreOf(later, later.resume.rect));
  await waitFor('the stage going on', (s) => !s.paused && s.timeScale > 0.5, 10000);
  noProblems('the pause');
});

test('turned upright mid-stage, the game pauses behind the prompt; turned back, it waits for Resume', async () => {
  const before = await waitFor('the stage going on, the crystal in view', (s) => s.stage && !s.paused && s.timeScale > 0.5 && s.crystal, 10000);
  const from = consoleLines.length;
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await waitForLine(/Page: held upright; the game waits/, from);
  const paused = await waitFor('the pause behind the turn prompt', (s) => s.paused, 10000);
  await frames(20);
  let state = await probe();
  assert.equal(state.timeScale, 0, 'no game time passes behind the prompt');
  assert.ok(Math.abs(state.gameTime - paused.gameTime) < 1e-3, `game time ${paused.gameTime} -> ${state.gameTime} upright`);
  await pixels('upright-mid-stage', { x: 0, y: 0, width: 1, height: 1 });

  await page.setViewportSize(PHONE);
  await waitForLine(/Page: held in landscape again/, from);
  state = await waitFor('the landscape drawable', (s) => s.screen[0] === before.screen[0] && s.screen[1] === before.screen[1], 10000);
  await frames(20);
  state = await probe();
  assert.ok(state.paused && state.timeScale === 0, 'turned back, the pause menu waits for the player');
  // The same field of view as before the turn: the crystal stands as large.
  assert.ok(state.crystal, 'the crystal in view after the turn');
  const ratio = crystalShare(state) / crystalShare(before);
  assert.ok(Math.abs(ratio - 1) < 0.03, `the crystal's height ${crystalShare(before)} -> ${crystalShare(state)} of the screen`);
  await pixels('turned-back', { x: 0, y: 0, width: 1, height: 1 });
  await tap(await centreOf(state, state.resume.rect));
  await waitFor('the stage going on', (s) => !s.paused && s.timeScale > 0.5, 10000);
  noProblems('the turn mid-stage');
});

// Taps (or clicks) where the next missile should go, as fast as it can: the
// game's probe names the threat as a player sees it (a tower an enemy holds,
// an archer standing back, else the enemy nearest the crystal). Until the
// stage ends: won (the profile moves on a stage) or lost (the crystal fell).
// Either end stores the stage's gold. The state at the end.
async function playToTheEnd(on, press, shot = on === page ? 'stage-end' : 'mouse-stage-end') {
  let state = await probe(on);
  const level = state.level;
  const box = await on.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const end = Date.now() + 900000;
  while (Date.now() < end && state.level === level && !state.lost) {
    if (state.target) await press(await toPage({ ...state, box }, state.target, on));
    else await on.waitForTimeout(100);
    state = await probe(on);
  }
  // A fallen crystal shatters before the defeat stores the stage's gold: wait for the save.
  const saved = () => on.evaluate(() => JSON.parse(localStorage.getItem('velmora.profile') || '{}'));
  const until = Date.now() + 30000;
  while (Date.now() < until && !((await saved()).Gold > 0)) await on.waitForTimeout(200);
  await on.waitForTimeout(1500);  // the summary comes in
  await on.screenshot({ path: path.join(SHOTS, shot + '.png') });
  assert.ok(state.level === level + 1 || state.lost, `the stage ended; last ${JSON.stringify(state)}`);
  console.log(`stage ${level}: ${state.lost ? 'lost' : 'won'} with ${state.gold} gold`);
  return state;
}

test('touches on the road win the stage', async () => {
  const level = (await probe()).level;
  const state = await playToTheEnd(page, tap);
  assert.ok(!state.lost && state.level === level + 1, `the stage won by touch; last ${JSON.stringify(state)}`);
  assert.ok(state.gold >= goldAfterKill, `the stage's gold ${state.gold}`);
  noProblems('the stage end');
});

// Waits on the summary are long: its slides and counts run on the page's real
// time, which a machine too slow for the page stretches (?max-frame).
// The summary by touch: Double plays the video, watched to its end, and the
// stage's gold shows twice over. The gold stored before and the stage's gold,
// for the reload that follows.
let storedAtWin = 0, stageGold = 0;
async function watchTheDoublingVideo(device) {
  let state = await waitFor("the summary's Double", (s) => button(s, 'AdButton') && s.summaryGold !== undefined,
                            120000, device.page);
  storedAtWin = JSON.parse(await device.page.evaluate(() => localStorage.getItem('velmora.profile'))).Gold;
  stageGold = Number(state.summaryGold);
  assert.ok(stageGold > 0, `the stage's gold on the summary: ${state.summaryGold}`);
  await pressOn(device, 'AdButton');
  // The first video asks whether its ads may be personalised: the player answers by touch.
  state = await waitFor('the video, or its consent prompt', (s) => s.video || button(s, 'AcceptButton'), 60000, device.page);
  if (!state.video) {
    await device.page.screenshot({ path: path.join(SHOTS, `consent-${device.name || 'phone'}.png`) });
    await pressOn(device, 'AcceptButton');
  }
  await waitFor('the video', (s) => s.video, 60000, device.page);
  await device.page.screenshot({ path: path.join(SHOTS, `video-${device.name || 'phone'}.png`) });
  await waitFor('the video to its end', (s) => !s.video, 120000, device.page);
  state = await waitFor('the doubled gold on the summary', (s) => Number(s.summaryGold) === 2 * stageGold, 60000, device.page);
  await device.page.screenshot({ path: path.join(SHOTS, `summary-doubled-${device.name || 'phone'}.png`) });
  return state;
}

// Claim, then a touch on the first chest; its result comes and Continue shows.
async function openAChest(device) {
  await pressOn(device, 'ClaimButton');
  const state = await waitFor('the chests to choose', (s) => s.chests && s.chests.length > 0, 120000, device.page);
  await device.page.screenshot({ path: path.join(SHOTS, `chests-${device.name || 'phone'}.png`) });
  const gold = state.gold;
  await tapOn(device, await toPage(state, state.chests[0], device.page));
  // Chosen, the chests can no longer be chosen; the opening then pays it and Continue comes.
  await waitFor('the chest taken', (s) => !s.chests, 30000, device.page);
  const opened = await waitFor('Continue after the opening', (s) => button(s, 'ContinueButton'), 120000, device.page);
  await device.page.screenshot({ path: path.join(SHOTS, `chest-opened-${device.name || 'phone'}.png`) });
  return { before: gold, after: opened };
}

test('on the summary, Double touched plays the video to its end and the stage\'s gold shows doubled', async () => {
  await watchTheDoublingVideo(phone());
  noProblems('the doubling video');
});

test('then Claim, a chest opened by touch, and Continue back to the menu', async () => {
  const chest = await openAChest(phone());
  assert.ok(chest.after.gold >= chest.before, 'the chest pays gold or a card');
  await pressOn(phone(), 'ContinueButton');
  const menu = await waitFor('the menu after Continue', (s) => s.menu && button(s, 'StartButton'), 30000);
  assert.ok(menu.gold >= chest.after.gold, `the gold the summary paid, ${chest.after.gold}, in the menu: ${menu.gold}`);
  noProblems('the summary');
});

test('a reload keeps the gold and the stage', async () => {
  // The stage's end stored the profile; gold still flying to the counter is not stored until claimed.
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('velmora.profile')));
  const before = await probe();
  assert.ok(stored.Gold >= goldAfterKill && stored.Gold > 0, `stored gold ${stored.Gold}`);
  assert.equal(stored.Stage, before.level, "the won stage stored the next one");
  await page.reload();
  const state = await waitFor('the menu after the reload', (s) => s.menu && s.begin);
  assert.deepEqual([state.gold, state.level], [stored.Gold, stored.Stage ?? 1], 'gold and stage after the reload');
  noProblems('the reload');
});

test('held upright, the phone shows the turn prompt', async () => {
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await page.waitForTimeout(300);
  const shown = await page.evaluate(() => {
    const turn = document.getElementById('turn');
    const r = turn.getBoundingClientRect();
    return { display: getComputedStyle(turn).display, width: r.width, height: r.height, text: turn.innerText };
  });
  assert.equal(shown.display, 'flex');
  assert.deepEqual([shown.width, shown.height], [PHONE.height, PHONE.width], 'the prompt covers the screen');
  assert.match(shown.text, /Turn your phone/);
  // What the player sees is the prompt's plain backdrop, not the game.
  const seen = await pixels('portrait', { x: 0, y: 0, width: PHONE.height, height: 100 });
  assert.ok(share(seen.colours, near([0x10 / 255, 0x10 / 255, 0x28 / 255], 0.03)) > 0.9, 'the backdrop');
  await page.setViewportSize(PHONE);
  await page.waitForTimeout(300);
  const back = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  assert.equal(back, 'none');
  noProblems('the turn');
});

test('a touch the browser cancels presses nothing', async () => {
  let state = await waitFor('the menu with a pressable Begin', (s) => s.menu && s.begin && s.begin.pressable);
  const at = await centreOf(state, state.begin.rect);
  // The system takes the gesture (a swipe from the edge, a call): touchcancel.
  await touch('touchStart', [{ x: at.x, y: at.y, id: newFinger() }]);
  await frames(5);
  await touch('touchCancel', []);
  await frames(30);
  state = await probe();
  assert.ok(state.menu && state.begin.pressable, `the menu stays: ${JSON.stringify(state)}`);
  assert.ok(!(state.ready && state.ready.pressable), 'Begin was not pressed');
  noProblems('the cancelled touch');
});

test('a phone that boots upright and is turned sees the field as one booted in landscape', async () => {
  const landscape = await waitFor('the menu, the crystal in view', (s) => s.menu && s.crystal);
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await page.reload();
  await waitFor('the menu booted upright', (s) => s.menu && s.begin && s.screen[1] > s.screen[0]);
  await page.setViewportSize(PHONE);
  const turned = await waitFor('the landscape drawable, the crystal in view',
                               (s) => s.screen[0] === landscape.screen[0] && s.screen[1] === landscape.screen[1] && s.crystal, 10000);
  await frames(10);
  const state = await probe();
  await pixels('booted-upright-turned', { x: 0, y: 0, width: 1, height: 1 });
  const ratio = crystalShare(state) / crystalShare(landscape);
  assert.ok(Math.abs(ratio - 1) < 0.05,
            `the crystal's height: ${crystalShare(landscape)} of the screen booted in landscape, ${crystalShare(state)} booted upright and turned`);
  assert.ok(turned.menu, 'the menu after the turn');
  noProblems('the upright boot');
});

// The upgrade menu by touch: the first buy button that the gold pays for.
async function buyAnUpgrade(device) {
  const before = await waitFor('the menu', (s) => s.menu && button(s, 'UpgradeButton'), 30000, device.page);
  await pressOn(device, 'UpgradeButton');
  await waitFor('the upgrade menu', (s) => button(s, 'CloseButton') && (button(s, 'BuyButton') || button(s, 'HealthUpgradeButton')),
                20000, device.page);
  await frames(60, device.page);  // the panel slides in and its cards settle
  let state = null;
  for (const name of ['HealthUpgradeButton', 'BuyButton', 'RightButton', 'BuyButton']) {
    state = await probe(device.page);
    if (!button(state, name)) continue;
    await tapOn(device, await centreOf(state, button(state, name).rect, device.page));
    if (name === 'RightButton') { await frames(30, device.page); continue; }
    const end = Date.now() + 5000;
    while (Date.now() < end && state.gold >= before.gold) {
      await frames(5, device.page);
      state = await probe(device.page);
    }
    if (state.gold < before.gold) break;
  }
  await device.page.screenshot({ path: path.join(SHOTS, `upgrade-${device.name || 'phone'}.png`) });
  assert.ok(state.gold < before.gold, `a level bought: gold ${before.gold} -> ${state.gold}`);
  const stored = JSON.parse(await device.page.evaluate(() => localStorage.getItem('velmora.profile')));
  assert.equal(stored.Gold, state.gold, 'the purchase is stored');
  await pressOn(device, 'CloseButton');
  await waitFor('the menu again', (s) => s.menu && button(s, 'StartButton'), 20000, device.page);
  return state;
}

test('an upgrade bought by touch in the upgrade menu', async () => {
  await buyAnUpgrade(phone());
  noProblems('the upgrade');
});

test('the stage after begins by touch', async () => {
  const level = (await probe()).level;
  await pressOn(phone(), 'StartButton');
  await pressOn(phone(), 'ReadyButton');
  const next = await waitFor('the stage after', (s) => s.stage && !s.menu, 30000);
  assert.equal(next.level, level);
  await pixels('next-stage', { x: 0, y: 0, width: 1, height: 1 });
  noProblems('the loop');
});

// A second phone, 740x360 at ratio 4, on its own profile: a stage won by touch,
// its gold doubled by the video, a chest opened, then a reload before Continue
// keeps it all; then the menus by touch.
test('a 740x360 phone: the summary, a chest and a reload before Continue, then the menus, by touch', async () => {
  const small = await browser.newContext({ viewport: { width: 740, height: 360 }, deviceScaleFactor: 4, isMobile: true, hasTouch: true });
  try {
    const tab = await small.newPage();
    tab.on('console', (message) => {
      consoleLines.push(message.text());
      if (message.type() === 'error') problems.push(message.text());
    });
    tab.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
    const device = { page: tab, cdp: await small.newCDPSession(tab), name: '740x360' };
    await tab.goto(url + PHONE_PAGE);
    await pressOn(device, 'StartButton', 180000);
    await pressOn(device, 'ReadyButton');
    await waitFor('the stage', (s) => s.stage && !s.menu && s.target, 60000, tab);
    const won = await playToTheEnd(tab, (point) => tapOn(device, point), 'stage-end-740x360');
    assert.ok(!won.lost, 'the stage won by touch');
    await watchTheDoublingVideo(device);
    await openAChest(device);
    // The video's gold is stored the moment it is granted, not at Continue.
    const kept = JSON.parse(await tab.evaluate(() => localStorage.getItem('velmora.profile'))).Gold;
    assert.ok(kept >= storedAtWin + stageGold, `stored ${storedAtWin} at the win and ${stageGold} more watched for; the store holds ${kept}`);
    await tab.reload();
    const back = await waitFor('the menu after the reload', (s) => s.menu && button(s, 'StartButton'), 180000, tab);
    assert.equal(back.gold, kept, 'the stored gold (the doubled and the chest\'s) after a reload before Continue');
    assert.equal(back.level, won.level, 'the won stage is kept');
    // The menus: each opens by touch and closes by touch.
    for (const [opener, closer] of [['UpgradeButton', 'CloseButton'], ['SkinButton', 'CloseButton'], ['OptionsButton', 'CloseOptionsButton']]) {
      await pressOn(device, opener);
      const opened = await waitFor(`${opener}'s panel`, (s) => button(s, closer) && !button(s, 'StartButton'), 20000, tab);
      // The panel reports its buttons at once but flies in over about a second of
      // the game's clock: a touch before it stands would land beside its Close.
      await waitFor(`${opener}'s panel in place`, (s) => s.gameTime >= opened.gameTime + 2.5, 30000, tab);
      await tab.screenshot({ path: path.join(SHOTS, `${opener}-740x360.png`) });
      await pressOn(device, closer);
      await waitFor('the menu again', (s) => s.menu && button(s, 'StartButton'), 20000, tab);
    }
    noProblems('the 740x360 phone');
  } finally {
    await small.close();
  }
});

test('on a notched phone the canvas keeps out of the safe-area insets, and so does every control', async () => {
  const notched = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  try {
    const tab = await notched.newPage();
    tab.on('console', (message) => {
      consoleLines.push(message.text());
      if (message.type() === 'error') problems.push(message.text());
    });
    tab.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
    // Landscape with the notch on the left: a phone's insets as Safari reports them.
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    const session = await notched.newCDPSession(tab);
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await tab.goto(url + PHONE_PAGE);
    const state = await waitFor('the menu with a pressable Begin', (s) => s.menu && s.begin && s.begin.pressable, 180000, tab);
    await frames(30, tab);  // the menu's panels slide in
    const settled = await probe(tab);
    await tab.screenshot({ path: path.join(SHOTS, 'notched.png') });
    const box = await tab.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    assert.deepEqual([box.left, box.top, box.width, box.height],
                     [insets.left, insets.top, PHONE.width - insets.left - insets.right, PHONE.height - insets.top - insets.bottom]);
    assert.ok(state.screen[0] >= box.width * 2, `the drawable ${state.screen} follows the inset canvas`);
    const safe = { left: insets.left, top: insets.top, right: PHONE.width - insets.right, bottom: PHONE.height - insets.bottom };
    const shown = settled.buttons.filter((b) => b.pressable);
    assert.ok(shown.length >= 4, `the menu's controls: ${shown.map((b) => b.name)}`);
    for (const b of shown) {
      const low = await toPage(settled, [b.rect[0], b.rect[1]], tab), high = await toPage(settled, [b.rect[0] + b.rect[2], b.rect[1] + b.rect[3]], tab);
      assert.ok(low.x >= safe.left - 0.5 && high.x <= safe.right + 0.5 && high.y >= safe.top - 0.5 && low.y <= safe.bottom + 0.5,
                `${b.name} at x ${low.x}..${high.x}, y ${high.y}..${low.y} within the safe area ${JSON.stringify(safe)}`);
    }
    noProblems('the notched phone');
  } finally {
    await notched.close();
  }
});

// A browser of our own with a profile on disk, driven over its debugging port,
// so that the test can kill it as a crash or the system would.
async function launchOwnBrowser(profileDir) {
  const child = spawn(BROWSER, [
    '--headless', '--no-sandbox', '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', `--user-data-dir=${profileDir}`, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let seen = '';
    child.stderr.on('data', (chunk) => {
      seen += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (found) resolve(found[1]);
    });
    child.on('exit', (code) => reject(new Error(`${BROWSER} exited (${code}): ${seen}`)));
  });
  const own = await chromium.connectOverCDP(endpoint);
  const tab = await own.contexts()[0].newPage();
  tab.on('console', (message) => {
    consoleLines.push(message.text());
    if (message.type() === 'error') problems.push(message.text());
  });
  tab.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  return { child, own, tab };
}

test('a browser killed right after the stage ended keeps its gold (played with the mouse)', async () => {
  const profileDir = mkdtempSync(path.join(os.tmpdir(), 'velmora-browser-'));
  let child, tab;
  try {
    ({ child, tab } = await launchOwnBrowser(profileDir));
    await tab.setViewportSize({ width: 1280, height: 720 });
    await tab.goto(url);
    let state = await waitFor('the menu', (s) => s.menu && s.begin && s.begin.pressable, 120000, tab);
    assert.equal(state.gold, 0, 'a fresh profile');
    const click = async (point) => tab.mouse.click(point.x, point.y);
    await click(await centreOf(state, state.begin.rect, tab));
    state = await waitFor('the Ready button', (s) => s.ready && s.ready.pressable, 20000, tab);
    await click(await centreOf(state, state.ready.rect, tab));
    state = await waitFor('an enemy on the road', (s) => s.stage && s.target, 60000, tab);
    state = await playToTheEnd(tab, click);
    const stored = JSON.parse(await tab.evaluate(() => localStorage.getItem('velmora.profile')));
    assert.ok(stored.Gold > 0, `the stage stored its gold: ${JSON.stringify(stored)}`);
    // Killed a quarter of a second after the stage stored its end, well within
    // the seconds Chromium waits before it writes localStorage to disk.
    await tab.waitForTimeout(250);
    child.kill('SIGKILL');
    await new Promise((resolve) => child.exitCode !== null || child.signalCode ? resolve() : child.on('exit', resolve));

    ({ child, tab } = await launchOwnBrowser(profileDir));
    await tab.setViewportSize({ width: 1280, height: 720 });
    await tab.goto(url);
    const after = await waitFor('the menu after the crash', (s) => s.menu && s.begin, 120000, tab);
    assert.deepEqual([after.gold, after.level], [stored.Gold, stored.Stage ?? 1], 'gold and stage after the killed browser');
    noProblems('the killed browser');
  } finally {
    if (child && child.exitCode === null && !child.signalCode) {
      const gone = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGKILL');
      await gone;
    }
    // The browser's helpers may still be leaving: a folder left in /tmp is no failure.
    try {
      rmSync(profileDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.log(`left ${profileDir}: ${error.message}`);
    }
  }
});

test('on a slow link both loading bars show real progress, in figures that agree', async () => {
  // A fresh visitor, no offline copy, on a link of 1.5 MB/s.
  const slow = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                          serviceWorkers: 'block' });
  try {
    const tab = await slow.newPage();
    tab.on('console', (message) => {
      consoleLines.push(message.text());
      if (message.type() === 'error') problems.push(message.text());
    });
    tab.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
    const net = await slow.newCDPSession(tab);
    await net.send('Network.enable');
    await net.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 40, downloadThroughput: 1500000, uploadThroughput: 200000 });
    await tab.goto(url + PHONE_PAGE);
    const downloads = [], gameFills = [];
    let gap = null;
    const end = Date.now() + 120000;
    for (;;) {
      assert.ok(Date.now() < end, 'the menu after the slow load');
      const seen = await tab.evaluate(() => {
        // The share the bar is set to (its width eases there over a tenth of a second).
        const share = parseFloat(document.getElementById('loading-fill').style.width || '0') / 100;
        const shown = getComputedStyle(document.getElementById('loading')).display !== 'none';
        const game = window.Module && Module.probe && document.body.dataset.game === 'running' ? Module.probe() : null;
        return { share, text: document.getElementById('loading-text').textContent, shown, game };
      });
      if (seen.shown) {
        const figures = /(\d+) % \((\d+\.\d) of (\d+\.\d) MB\)/.exec(seen.text);
        if (figures) downloads.push({ share: seen.share, percent: +figures[1], received: +figures[2], total: +figures[3], text: seen.text });
        else assert.ok(/^(Loading…|Preparing…|Starting…)$/.test(seen.text), `the page's bar says "${seen.text}"`);
      } else {
        // The page's splash goes only once the game draws its own.
        if (gap === null) gap = !(seen.game && (seen.game.loading !== undefined || seen.game.menu));
        if (seen.game && seen.game.loading !== undefined) gameFills.push(seen.game.loading);
        if (seen.game && seen.game.menu && seen.game.begin) break;
      }
      await tab.waitForTimeout(150);
    }
    await tab.screenshot({ path: path.join(SHOTS, 'slow-load-done.png') });
    for (const d of downloads) {
      assert.ok(Math.abs(d.share * 100 - d.percent) <= 1.5, `"${d.text}" with the bar ${Math.round(d.share * 100)} % full`);
      assert.ok(Math.abs(d.received / d.total * 100 - d.percent) <= 3, `"${d.text}": its megabytes and its share agree`);
    }
    const between = new Set(downloads.filter((d) => d.percent > 0 && d.percent < 100).map((d) => d.percent));
    assert.ok(between.size >= 3, `the download's bar moves: ${downloads.map((d) => d.text).join(' | ')}`);
    assert.equal(gap, false, "the game's loading screen is on the canvas when the page's splash goes");
    const partial = new Set(gameFills.filter((f) => f > 0 && f < 1));
    assert.ok(partial.size >= 2, `the game's own bar fills as it loads: ${gameFills.join(' ')}`);
    for (let i = 1; i < gameFills.length; ++i)
      assert.ok(gameFills[i] >= gameFills[i - 1], `the game's bar never goes back: ${gameFills.join(' ')}`);
    console.log(`slow load: ${downloads.length} download samples (${[...between].join(', ')} %), game bar ${gameFills.join(' ')}`);
    noProblems('the slow load');
  } finally {
    await slow.close();
  }
});
