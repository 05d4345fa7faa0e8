// Plays the benchmark page (index.html?bench: the busy moment of
// bench_window_stage) in headless Chromium with SwiftShader and prints the
// line the game logs with its median frame time. Not a test: a measurement.
//   node web/test/bench.mjs [--dpr N] [--width W --height H]
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const { values } = parseArgs({
  options: { dpr: { type: 'string', default: '1' }, width: { type: 'string', default: '1280' },
             height: { type: 'string', default: '720' } },
});
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = path.join(ROOT, 'build-web/site');
const BROWSER = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
if (!existsSync(path.join(SITE, 'velmora.wasm'))) throw new Error(`${SITE} has no build: run ./web.sh --build-only`);
if (!existsSync(BROWSER)) throw new Error(`no browser at ${BROWSER}: run ./setup.sh web`);

const { server, url } = await startServer(SITE, 0);
const browser = await chromium.launch({
  executablePath: BROWSER, headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
try {
  const page = await browser.newPage({
    viewport: { width: Number(values.width), height: Number(values.height) },
    deviceScaleFactor: Number(values.dpr),
  });
  const line = new Promise((resolve, reject) => {
    page.on('console', (m) => {
      if (m.text().startsWith('bench:')) resolve(m.text());
      if (m.type() === 'error') reject(new Error(m.text()));
    });
    page.on('pageerror', reject);
  });
  await page.goto(`${url}index.html?bench&dpr=${values.dpr}`);
  const timeout = new Promise((_, reject) => setTimeout(() => reject(new Error('no bench line in 10 minutes')), 600000));
  console.log(await Promise.race([line, timeout]));
} finally {
  await browser.close();
  server.close();
}
