// Plays the benchmark page (index.html?bench: the busy moment of
// bench_window_stage) in headless Chromium with SwiftShader and prints the
// line the game logs with its median frame time. Not a test: a measurement.
//   node web/test/bench.mjs [--dpr N] [--width W --height H] [--site DIR]... [--runs N]
//                           [--threads] [--sound] [--timeout S] [--retries N]
// --site DIR plays another build's site (build-web/site by default); given more
// than once, the runs take the sites in turn (before, after, before, ...), so
// that the machine's load falls alike on each, and the medians of each site
// close the report.
// --threads adds what Chromium's threads spent on the CPU over the measured
// frames, per frame: the page's main thread (the renderer's), the GPU process's
// main thread, SwiftShader's threads (the GPU process's Thread<NN>), and each
// process in all. The figures come from /proc/<pid>/task/*/schedstat, sampled
// while the page plays; the window is the last (300 x the median frame) before
// the bench line, which is the measured frames, and a thread's time there is
// divided by the frames it spans. The load average is quoted beside.
// --sound lets the page's sound play from the start (Chromium's autoplay
// switch), as it plays after a player's first touch: the game then mixes and
// posts its sound each frame; without it the sound waits for a touch.
// A run that gives no bench line within --timeout seconds (600) is ended,
// Chromium with it, and played again, up to --retries times (2).
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const { values } = parseArgs({
  options: {
    dpr: { type: 'string', default: '1' }, width: { type: 'string', default: '1280' },
    height: { type: 'string', default: '720' }, site: { type: 'string', multiple: true },
    runs: { type: 'string', default: '1' }, threads: { type: 'boolean', default: false },
    sound: { type: 'boolean', default: false },
    timeout: { type: 'string', default: '600' }, retries: { type: 'string', default: '2' },
  },
});
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITES = (values.site ?? [path.join(ROOT, 'build-web/site')]).map((s) => path.resolve(s));
const BROWSER = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
const SAMPLE_MS = 100;
for (const site of SITES)
  if (!existsSync(path.join(site, 'velmora.wasm'))) throw new Error(`${site} has no build: run ./web.sh --build-only`);
if (!existsSync(BROWSER)) throw new Error(`no browser at ${BROWSER}: run ./setup.sh web`);

// --- Chromium's processes and threads, from /proc ---

function readOr(file, fallback) {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return fallback;
  }
}

// Every process below this one (Chromium runs as our child), with its parent.
function descendants() {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = readOr(`/proc/${entry}/stat`, '');
    if (!stat) continue;
    parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
  }
  const found = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents)
      if (found.has(parent) && !found.has(pid)) {
        found.add(pid);
        grew = true;
      }
  }
  found.delete(process.pid);
  return [...found];
}

// A process's kind, from its command line (Chromium rewrites it as one string).
function kindOf(pid) {
  const command = readOr(`/proc/${pid}/cmdline`, '');
  const type = /--type=([\w-]+)/.exec(command);
  if (!type) return command.includes('chromium') ? 'browser' : 'other';
  if (type[1] === 'renderer') return 'renderer';
  if (type[1] === 'gpu-process') return 'gpu';
  return type[1];
}

// One look at every thread: nanoseconds on the CPU, by pid and thread id.
function sampleThreads() {
  const sample = { at: performance.now(), processes: new Map() };
  for (const pid of descendants()) {
    const threads = new Map();
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      const ns = Number(readOr(`/proc/${pid}/task/${tid}/schedstat`, '0 ').split(' ')[0]);
      threads.set(Number(tid), { name: readOr(`/proc/${pid}/task/${tid}/comm`, '?').trim(), ns });
    }
    sample.processes.set(pid, { kind: kindOf(pid), threads });
  }
  return sample;
}

// The CPU nanoseconds of the threads `pick` chooses, between two samples.
function spent(first, last, kind, pick) {
  let total = 0;
  let busiest = 0;  // of several renderers, the page's is the busy one
  for (const [pid, proc] of last.processes) {
    if (proc.kind !== kind) continue;
    let sum = 0;
    for (const [tid, thread] of proc.threads) {
      if (!pick(pid, tid, thread.name)) continue;
      sum += thread.ns - (first.processes.get(pid)?.threads.get(tid)?.ns ?? 0);
    }
    if (kind === 'renderer') busiest = Math.max(busiest, sum);
    else total += sum;
  }
  return kind === 'renderer' ? busiest : total;
}

// The sample nearest before time `at`.
function sampleAt(samples, at) {
  let best = samples[0];
  for (const s of samples) if (s.at <= at) best = s;
  return best;
}

// What the threads spent per frame over the measured frames.
function threadReport(samples, frameMs, frames) {
  const last = samples[samples.length - 1];
  const first = sampleAt(samples, last.at - frameMs * frames);
  const spanned = (last.at - first.at) / frameMs;  // frames inside the window
  const perFrame = (ns) => ns / 1e6 / spanned;
  const main = (pid, tid) => pid === tid;
  const all = () => true;
  return {
    pageMain: perFrame(spent(first, last, 'renderer', main)),
    renderer: perFrame(spent(first, last, 'renderer', all)),
    gpuMain: perFrame(spent(first, last, 'gpu', main)),
    swiftShader: perFrame(spent(first, last, 'gpu', (pid, tid, name) => /^Thread<\d+>$/.test(name))),
    gpu: perFrame(spent(first, last, 'gpu', all)),
    browser: perFrame(spent(first, last, 'browser', all)),
    windowMs: last.at - first.at,
  };
}

function threadText(t) {
  const f = (x) => x.toFixed(2);
  return `threads per frame: page main ${f(t.pageMain)} ms (renderer ${f(t.renderer)}), GPU main ` +
         `${f(t.gpuMain)} ms, SwiftShader ${f(t.swiftShader)} ms (GPU process ${f(t.gpu)}), browser ` +
         `${f(t.browser)} ms; over ${(t.windowMs / 1000).toFixed(1)} s`;
}

const loadText = () => `load ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`;

// --- one run ---

async function playOnce(site) {
  const { server, url } = await startServer(site, 0);
  const browser = await chromium.launch({
    executablePath: BROWSER, headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           ...(values.sound ? ['--autoplay-policy=no-user-gesture-required'] : [])],
  });
  const chromiumPids = descendants();
  let sampler = null;
  let timer = null;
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
    const samples = [];
    if (values.threads) {
      samples.push(sampleThreads());
      sampler = setInterval(() => samples.push(sampleThreads()), SAMPLE_MS);
    }
    await page.goto(`${url}index.html?bench&dpr=${values.dpr}`);
    const seconds = Number(values.timeout);
    const timeout = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`no bench line in ${seconds} s`)), seconds * 1000);
    });
    const text = await Promise.race([line, timeout]);
    const result = { text, load: loadText() };
    if (values.threads) {
      samples.push(sampleThreads());
      const frame = /median frame ([\d.]+) ms/.exec(text);
      const frames = /over (\d+) frames/.exec(text);
      if (!frame || !frames) throw new Error(`the bench line gives no median frame: ${text}`);
      result.threads = threadReport(samples, Number(frame[1]), Number(frames[1]));
    }
    return result;
  } finally {
    clearInterval(sampler);
    clearTimeout(timer);
    // A hung Chromium may not answer close(): its processes are ended by id.
    const closed = browser.close().then(() => true, () => false);
    const gone = await Promise.race([closed, new Promise((r) => setTimeout(() => r(false), 15000))]);
    if (!gone)
      for (const pid of new Set([...chromiumPids, ...descendants()])) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch { /* already gone */ }
      }
    server.close();
  }
}

async function play(site) {
  const tries = Number(values.retries) + 1;
  for (let attempt = 1; ; ++attempt) {
    try {
      return await playOnce(site);
    } catch (error) {
      if (attempt >= tries) throw error;
      console.error(`bench: ${path.relative(process.cwd(), site) || site}: ${error.message}; playing again`);
    }
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const results = new Map(SITES.map((s) => [s, []]));
const runs = Number(values.runs);
for (let run = 0; run < runs; ++run) {
  for (const site of SITES) {
    const result = await play(site);
    results.get(site).push(result);
    if (SITES.length > 1 || runs > 1) console.log(`${site} (run ${run + 1}, ${result.load}):`);
    console.log(result.text);
    if (result.threads) console.log(`${threadText(result.threads)}; ${result.load}`);
  }
}
if (SITES.length > 1 || runs > 1) {
  console.log(`medians of ${runs} run(s):`);
  for (const [site, list] of results) {
    const frame = median(list.map((r) => Number(/median frame ([\d.]+)/.exec(r.text)[1])));
    const work = median(list.map((r) => Number(/median work ([\d.]+)/.exec(r.text)[1])));
    let text = `${site}: median frame ${frame.toFixed(2)} ms, work ${work.toFixed(2)} ms`;
    if (values.threads) {
      const m = {};
      for (const key of Object.keys(list[0].threads)) m[key] = median(list.map((r) => r.threads[key]));
      text += `; ${threadText(m)}`;
    }
    console.log(`${text}; loads: ${list.map((r) => r.load.slice(5).split(' ')[0]).join(', ')}`);
  }
}
