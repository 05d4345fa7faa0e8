// The web build's picture and sound against the window's: headless Chromium
// at the window's size (1280x720, pixel ratio 1) shows the main menu, and the
// colours where the probe's sights fall (a pine, the tower's roof) must be the
// ones the desktop program draws there in its own screenshot of the same menu;
// the page's sound must reach its output.
//
//   cd web/test && node --test look-and-sound.test.mjs
//   (after ./web.sh --build-only and the desktop build in build/)
//   VELMORA_CHROMIUM=/path/to/chromium    another browser
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = path.join(ROOT, 'build-web/site');
const SHOTS = process.env.VELMORA_WEB_SHOTS || path.join(ROOT, 'build-web/shots');
const NATIVE = path.join(ROOT, 'build/velmora');
const BROWSER = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
const SIZE = { width: 1280, height: 720 };
const SEED = 1;
const FRAMES = 300;  // from the start to the settled main menu, at the fixed step of 1/60 s

let server, url, browser, scratch;

before(async () => {
  assert.ok(existsSync(BROWSER), `no browser at ${BROWSER}: run ./setup.sh web (installs chromium)`);
  assert.ok(existsSync(path.join(SITE, 'velmora.wasm')), `${SITE} has no build: run ./web.sh --build-only`);
  assert.ok(existsSync(NATIVE), `${NATIVE} is missing: build the desktop program (./setup.sh)`);
  mkdirSync(SHOTS, { recursive: true });
  scratch = mkdtempSync(path.join(os.tmpdir(), 'velmora-look-'));
  ({ server, url } = await startServer(SITE, 0));
  browser = await chromium.launch({
    executablePath: BROWSER,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A page of its own at the window's size (or `viewport`), with what its console says.
async function openPage(initScript, viewport = SIZE) {
  const page = await browser.newPage({ viewport, deviceScaleFactor: 1 });
  const lines = [], problems = [];
  page.on('console', (message) => {
    lines.push(message.type() + ': ' + message.text());
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  if (initScript) await page.addInitScript(initScript);
  return { page, lines, problems };
}

// The game's state (app/web/PageProbe.h), once it runs or has stopped.
async function probe({ page }) {
  return page.evaluate(() => (window.Module && Module.probe &&
                              ['running', 'stopped'].includes(document.body.dataset.game))
    ? Module.probe() : null);
}

async function waitFor(tab, what, condition, timeoutMs = 120000) {
  const end = Date.now() + timeoutMs;
  let state = null;
  while (Date.now() < end && !tab.problems.length) {
    state = await probe(tab);
    if (state && condition(state)) return state;
    await tab.page.waitForTimeout(100);
  }
  assert.fail(`${what}: ${tab.problems.length ? 'errors: ' + tab.problems.join('; ') : 'not in time'}; ` +
              `last state ${JSON.stringify(state)}; last lines:\n${tab.lines.slice(-10).join('\n')}`);
}

// The median colour (0..1) of a 5x5 patch of each PNG around each point
// (drawable pixels, origin bottom left), decoded by the page's own decoder.
async function patches({ page }, pngs, points) {
  return page.evaluate(async ({ pngs, points }) => {
    const out = [];
    for (const png of pngs) {
      const blob = await (await fetch('data:image/png;base64,' + png)).blob();
      const image = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      out.push({
        size: [image.width, image.height],
        colours: points.map(([x, y]) => {
          const data = g.getImageData(x - 2, image.height - 1 - y - 2, 5, 5).data;
          const channel = (c) => {
            const values = [];
            for (let i = c; i < data.length; i += 4) values.push(data[i]);
            values.sort((a, b) => a - b);
            return values[values.length >> 1] / 255;
          };
          return [channel(0), channel(1), channel(2)];
        }),
      });
    }
    return out;
  }, { pngs: pngs.map((b) => b.toString('base64')), points });
}

const fmt = (c) => '[' + c.map((v) => v.toFixed(2)).join(', ') + ']';

test('the pines and the tower roof have the colours the window draws', async () => {
  // The window's picture of the main menu: the same seed, size and frames.
  const nativeShot = path.join(scratch, 'native-menu.png');
  const run = spawnSync(NATIVE, ['--screenshot', nativeShot, '--frames', String(FRAMES), '--seed', String(SEED),
                                 '--data-dir', path.join(scratch, 'data')],
                        { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8', timeout: 120000 });
  assert.equal(run.status, 0, `the window's screenshot: ${run.stderr}`);

  // The page runs as many frames at the same step and keeps the last on screen.
  const tab = await openPage();
  await tab.page.goto(`${url}?seed=${SEED}&dpr=1&frames=${FRAMES}`);
  await tab.page.waitForFunction(() => ['stopped', 'failed'].includes(document.body.dataset.game), null,
                                 { timeout: 180000 });
  const state = await probe(tab);
  assert.ok(state && state.menu && state.sights && state.sights.pine && state.sights.roof,
            `the main menu with a pine and the roof in sight: ${JSON.stringify(state)}`);
  assert.deepEqual(state.screen, [SIZE.width, SIZE.height], 'the page draws at the window\'s size');
  const webShot = await tab.page.screenshot({ path: path.join(SHOTS, 'look-menu.png') });
  const names = ['pine', 'roof'];
  const [native, web] = await patches(tab, [readFileSync(nativeShot), webShot], names.map((n) => state.sights[n]));
  assert.deepEqual(native.size, [SIZE.width, SIZE.height], 'the window\'s picture size');

  // The sights fall on what they name in the window's picture: leaves are
  // green, the roof red. (Otherwise the comparison would say nothing.)
  const [pine, roof] = native.colours;
  assert.ok(pine[1] > pine[0] + 0.08 && pine[1] > pine[2] + 0.08, `a pine's green in the window: ${fmt(pine)}`);
  assert.ok(roof[0] > roof[1] + 0.15 && roof[0] > roof[2] + 0.15, `the roof's red in the window: ${fmt(roof)}`);
  names.forEach((name, i) => {
    const want = native.colours[i], seen = web.colours[i];
    const off = Math.max(...seen.map((v, c) => Math.abs(v - want[c])));
    assert.ok(off <= 0.1, `the ${name} at ${state.sights[name]}: ${fmt(seen)} in the page, ${fmt(want)} in the window`);
  });
  assert.deepEqual(tab.problems, [], 'errors in the console');
  await tab.page.close();
});

// The page's sound, through the worklet on the audio thread and, where a page
// has none (not a secure context, an old browser), through scheduled buffers.
// Either way the music of the main menu reaches the output node, which an
// analyser of the test's own listens to, and the console calls nothing deprecated.
const SOUND_WAYS = [
  { way: 'worklet', line: /Audio: playing through the page's audio worklet at 48000 Hz/ },
  { way: 'buffers', line: /Audio: playing through scheduled buffers \(no audio worklet here\)/,
    initScript: () => { delete window.AudioWorkletNode; } },
];
for (const { way, line, initScript } of SOUND_WAYS) {
  test(`the menu's music plays through ${way === 'worklet' ? 'the audio worklet' : 'scheduled buffers'}`, async () => {
    const tab = await openPage(initScript);
    await tab.page.goto(`${url}?seed=${SEED}&dpr=1`);
    await waitFor(tab, 'the main menu', (s) => s.menu && s.begin);
    const loudest = await tab.page.evaluate(async () => {
      const sound = Module.velmoraSound;
      const analyser = sound.context.createAnalyser();
      analyser.fftSize = 2048;
      sound.output.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let peak = 0;
      const end = performance.now() + 8000;
      while (performance.now() < end && peak < 0.01) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        analyser.getFloatTimeDomainData(samples);
        for (const v of samples) peak = Math.max(peak, Math.abs(v));
      }
      return { peak, way: sound.way, state: sound.context.state };
    });
    assert.equal(loudest.way, way, 'the way the page plays');
    assert.equal(loudest.state, 'running');
    assert.ok(loudest.peak >= 0.01, `the output's loudest sample ${loudest.peak}`);
    assert.ok(tab.lines.some((l) => line.test(l)), `the console says how it plays:\n${tab.lines.join('\n')}`);
    if (way === 'worklet') {
      // The worklet's own count: frames it played that were not silence.
      const stats = await tab.page.waitForFunction(() => {
        const sound = Module.velmoraSound;
        sound.report();
        return sound.stats && sound.stats.heard > 0 && sound.stats;
      }, null, { timeout: 10000, polling: 200 });
      const counted = await stats.jsonValue();
      assert.ok(counted.heard > 0 && counted.played >= counted.heard, JSON.stringify(counted));
    }
    const deprecated = tab.lines.filter((l) => /deprecat|ScriptProcessor/i.test(l));
    assert.deepEqual(deprecated, [], 'nothing deprecated in the console');
    assert.deepEqual(tab.problems, [], 'errors in the console');
    await tab.page.close();
  });
}

// The benchmark page (index.html?bench, web/test/bench.mjs) says beside its
// frame time what a frame asks of WebGL. Only that it says so is tested here:
// the figures themselves are measurements.
test('the benchmark page reports its frame time with the GL calls of a frame', async () => {
  const tab = await openPage();
  await tab.page.goto(`${url}?bench&dpr=1`);
  await tab.page.waitForFunction(() => ['bench-done', 'failed'].includes(document.body.dataset.game), null,
                                 { timeout: 600000 });
  const line = tab.lines.find((l) => l.includes('bench:'));
  const found = /median frame ([\d.]+) ms.*a frame's GL: draws (\d+) \(instanced (\d+)\), uniforms (\d+) \(held back (\d+)\), buffer uploads (\d+) \(([\d.]+) KB\), state changes (\d+) \(held back (\d+)\), texture uploads (\d+), error checks (\d+), uniform lookups (\d+), GL calls (\d+)/.exec(line || '');
  assert.ok(found, `the bench line: ${line}\n${tab.lines.slice(-10).join('\n')}`);
  const [frame, draws, , uniforms, , uploads, , states, , , , lookups, calls] = found.slice(1).map(Number);
  assert.ok(frame > 0 && draws > 0 && uniforms > 0 && uploads > 0 && states > 0, line);
  assert.ok(calls > draws + uniforms, `every draw and uniform is a GL call: ${line}`);
  assert.equal(lookups, 0, `no uniform location is looked up once every program has drawn: ${line}`);
  console.log(line);
  assert.deepEqual(tab.problems, [], 'errors in the console');
  await tab.page.close();
});

// The tour of every screen in the page (index.html?tour, app/web/emscripten/WebTour.h),
// at a phone's landscape shape: the page walks the game through the moments
// of the desktop's tour, then shows the contact sheet and offers it for
// download as one file with the pictures inside. The walk is the desktop's
// own (tests/app/TourTest.cpp takes all of it); here it goes as far as the
// HUD of the first stage, the menus and a title card on the way, since the
// whole of it takes the page some ten minutes on a busy machine. The sheet is
// kept beside the screenshots (build-web/shots/tour.html) for a look.
const PHONE = { width: 844, height: 390 };
const TOUR_UP_TO = 'hud';
test('the page takes the tour of its screens at its own shape and offers the sheet', async () => {
  const tab = await openPage(null, PHONE);
  await tab.page.goto(`${url}?tour=${TOUR_UP_TO}&seed=${SEED}&dpr=1`);
  await tab.page.waitForFunction(() => ['toured', 'tour-failed', 'failed', 'running'].includes(document.body.dataset.game),
                                 null, { timeout: 900000, polling: 1000 });
  const outcome = await tab.page.evaluate(() => document.body.dataset.game);
  assert.equal(outcome, 'toured', `the tour: ${tab.problems.join('; ')}\n${tab.lines.slice(-15).join('\n')}`);
  const sheet = await tab.page.evaluate(async () => {
    const link = document.getElementById('tour-download');
    const html = await (await fetch(link.href)).text();
    const pictures = [...new DOMParser().parseFromString(html, 'text/html').querySelectorAll('figure img')];
    const looks = [];
    for (const img of pictures) {
      const image = await createImageBitmap(await (await fetch(img.src)).blob());
      // A drawn screen has many colours; a blank frame has one or two.
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const data = g.getImageData(0, 0, image.width, image.height).data;
      const colours = new Set();
      for (let i = 0; i < data.length && colours.size <= 20; i += 4 * 97)
        colours.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | data[i + 2] >> 3);
      looks.push({ alt: img.alt, size: [image.width, image.height], colours: colours.size,
                   inline: img.src.startsWith('data:image/png;base64,') });
    }
    return { html, download: link.download, looks, rows: html.split('<h2 id=').length - 1,
             shown: !!document.getElementById('tour-sheet') };
  });
  writeFileSync(path.join(SHOTS, 'tour.html'), sheet.html);
  assert.ok(sheet.shown, 'the page shows the sheet');
  assert.match(sheet.download, /^velmora-tour-seed1-844x390\.html$/, 'the download\'s name');
  assert.ok(!sheet.html.includes('not reached'), 'every moment reached');
  // Every moment up to the HUD has its picture, and none after it.
  const looked = sheet.looks.map((look) => look.alt.replace(/, 844x390$/, ''));
  const wanted = ['Loading: the bar part way', 'Main menu, day valley', 'Options panel', 'Upgrades, page 1',
                  'Upgrades, page 2', 'Skin menu', 'Title card, stage 1', 'HUD at the start of stage 1'];
  for (const caption of wanted) assert.ok(looked.includes(caption), `a picture of "${caption}": ${looked}`);
  assert.equal(looked[looked.length - 1], 'HUD at the start of stage 1', 'the last picture');
  assert.equal(looked.length, 15, `a picture per moment up to the HUD: ${looked}`);
  assert.equal(sheet.rows, looked.length, 'a row per moment');
  for (const look of sheet.looks) {
    assert.ok(look.inline, `${look.alt}: inside the sheet`);
    assert.deepEqual(look.size, [PHONE.width, PHONE.height], `${look.alt}: at the page's shape`);
    assert.ok(look.colours > 20, `${look.alt}: a drawn screen (${look.colours} colours)`);
  }
  assert.deepEqual(tab.problems, [], 'errors in the console');
  await tab.page.close();
});
