// Figures of the page in headless Chromium on a 390x844 phone: the bytes a phone downloads
// (each file as the server sends it, gzipped), the time from navigation to the game's first
// frame, and over 10 s of play the game frames a second and the page's work per game frame.
// Prints one `name: value` line per figure, and with `--json FILE` writes them to FILE too;
// first frames are the median of `--runs N` page loads (default 3), the play figures are over
// all of them, at a pixel ratio of `--dpr N` (default 3).
//
// A game frame's work is the animation-frame callback in which the game's frame count moved:
// the program's frame (input, the world's tick, the drawing) and its GL calls, which the
// browser hands to its GPU process. The frames are paced to 30 a second on the display's
// animation frames, so their spacing says how often a frame came late, not how long one takes.
//
// Run by scripts/web --measure (after it builds the page). Not a test: it asserts nothing.
import { readFile, stat, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = resolve(root, process.env.WEB_PAGE_DIR ?? 'build/web/web');
const require = createRequire(join(resolve(root, process.env.PLAYWRIGHT_DIR ?? 'build/node'), 'package.json'));
const { chromium } = require('playwright-core');
const arg = (name, otherwise) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : otherwise;
};
const runs = Number(arg('--runs', 3));
// A phone's pixel ratio (the page chooses how many pixels it draws, see shell.html).
const dpr = Number(arg('--dpr', 3));
const jsonFile = arg('--json', '');
// --slow: a slow phone instead: the CPU throttled 4x (the page adapts its render scale), and a
// slow network (1.6 Mbit/s down, 150 ms round trips) for the first frame.
const slow = process.argv.includes('--slow');
const playSeconds = 10;

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const median = (xs) => quantile(xs, 0.5);

let total = 0;
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data.js', 'index.data']) {
  const file = join(pageDir, f);
  let gz;
  try {
    gz = (await stat(file + '.gz')).size;
  } catch {
    gz = gzipSync(await readFile(file), { level: 9 }).length;
  }
  const raw = (await stat(file)).size;
  total += gz;
  console.log(`${f}: ${(raw / 1024).toFixed(1)} KB, ${(gz / 1024).toFixed(1)} KB gzipped`);
}
console.log(`page gzipped: ${(total / 1024).toFixed(1)} KB`);
let plain = 0;
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data.js', 'index.data'])
  plain += gzipSync(await readFile(join(pageDir, f)), { level: 9 }).length;
console.log(`page with plain gzip -9: ${(plain / 1024).toFixed(1)} KB`);
if (slow) {
  await measureSlow();
  process.exit(0);
}

async function measureSlow() {
  const server = await serve(pageDir);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true };
  const figures = { page_gzip9_kib: plain / 1024, dpr };
  try {
    // The CPU 4x slower: 20 s for the page to settle its render scale, then 10 s counted.
    {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.goto(server.url + 'index.html?autopilot=1');
      await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
        { timeout: 300000, polling: 250 });
      const at = async () => page.evaluate(() => ({ t: performance.now(), frames: window.gameStatus.frames,
        scale: window.gameStatus.renderScale, buffer: `${Module.canvas.width}x${Module.canvas.height}` }));
      const wait = (ms) => new Promise((r) => setTimeout(r, ms));
      await wait(20000);
      const a = await at();
      await wait(10000);
      const b = await at();
      figures.slow_cpu_fps = (b.frames - a.frames) / ((b.t - a.t) / 1000);
      figures.slow_cpu_render_scale = b.scale;
      figures.slow_cpu_drawing_buffer = b.buffer;
      console.log(`CPU 4x slower: ${figures.slow_cpu_fps.toFixed(1)} game frames a second at a render scale of ` +
        `${b.scale.toFixed(2)} (drawing buffer ${b.buffer}; ${a.scale.toFixed(2)} 10 s before)`);
      await context.close();
    }
    // A slow network, nothing cached: navigation to the first game frame.
    const firsts = [];
    for (let run = 0; run < runs; ++run) {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      await page.addInitScript(() => {
        const raf = window.requestAnimationFrame.bind(window);
        window.__first = 0;
        window.requestAnimationFrame = (cb) => raf((t) => {
          cb(t);
          if (!window.__first && window.gameStatus && window.gameStatus.frames > 0) window.__first = performance.now();
        });
      });
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
      });
      await page.goto(server.url + 'index.html');
      await page.waitForFunction(() => window.__first > 0, null, { timeout: 300000, polling: 100 });
      firsts.push(await page.evaluate(() => window.__first));
      await context.close();
    }
    figures.slow_network_first_frame_s = median(firsts) / 1000;
    console.log(`1.6 Mbit/s, 150 ms: first frame ${median(firsts).toFixed(0)} ms after navigation (median of ${runs}; ` +
      `${firsts.map((x) => x.toFixed(0)).join(', ')})`);
  } finally {
    await browser.close();
    await server.close();
  }
  if (jsonFile) await writeFile(jsonFile, JSON.stringify(figures, null, 1) + '\n');
}

const server = await serve(pageDir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const first = [];
const spacing = [];
const work = [];
let gameFrames = 0;
let playMs = 0;
let buffer = '';
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    // Times every animation frame callback; a callback in which the game's frame count moved is a
    // game frame.
    await page.addInitScript(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.__frames = { first: 0, at: [], work: [] };
      window.requestAnimationFrame = (cb) => raf((t) => {
        const before = window.gameStatus ? window.gameStatus.frames : 0;
        const start = performance.now();
        cb(t);
        const end = performance.now();
        const f = window.__frames;
        if (window.gameStatus && window.gameStatus.frames !== before) {
          if (!f.first) f.first = end;
          f.at.push(end);
          f.work.push(end - start);
        }
      });
    });
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.__frames.first > 0, null,
      { timeout: 120000 });
    first.push(await page.evaluate(() => window.__frames.first));
    const start = await page.evaluate(() => ({ at: performance.now(), frames: window.gameStatus.frames,
      callbacks: window.__frames.at.length }));
    await page.waitForFunction((end) => performance.now() >= end, start.at + playSeconds * 1000,
      { timeout: 600000, polling: 250 });
    const end = await page.evaluate(() => ({ at: performance.now(), frames: window.gameStatus.frames,
      canvas: `${Module.canvas.width}x${Module.canvas.height}` }));
    const f = await page.evaluate(() => window.__frames);
    for (let i = start.callbacks + 1; i < f.at.length; ++i) spacing.push(f.at[i] - f.at[i - 1]);
    work.push(...f.work.slice(start.callbacks));
    gameFrames += end.frames - start.frames;
    playMs += end.at - start.at;
    buffer = end.canvas;
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const figures = {
  page_gzip_kib: total / 1024,
  first_frame_s: median(first) / 1000,
  page_fps: gameFrames / (playMs / 1000),
  page_frame_ms_p50: median(work),
  page_frame_ms_p95: quantile(work, 0.95),
  spacing_ms_p95: quantile(spacing, 0.95),
  dpr,
  drawing_buffer: buffer,
};
console.log(`first frame: ${median(first).toFixed(0)} ms after navigation (median of ${runs}; ` +
  `${first.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`game frames: ${figures.page_fps.toFixed(1)} a second at a pixel ratio of ${dpr} ` +
  `(drawing buffer ${buffer}); spacing p50 ${median(spacing).toFixed(1)} ms, ` +
  `p95 ${quantile(spacing, 0.95).toFixed(1)} ms, p99 ${quantile(spacing, 0.99).toFixed(1)} ms`);
console.log(`page's work per game frame (program and GL submission): p50 ${median(work).toFixed(1)} ms, ` +
  `p95 ${quantile(work, 0.95).toFixed(1)} ms`);
if (jsonFile) await writeFile(jsonFile, JSON.stringify(figures, null, 1) + '\n');
