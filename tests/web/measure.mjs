// Figures of the page in headless Chromium on a 390x844 phone: the bytes a phone downloads
// (each file as the server sends it, gzipped), the time from navigation to the game's first
// frame, and over a stretch of play the spacing of game frames and the main thread's work in
// each. Prints one `name: value` line per figure; timings are medians of `--runs N` page loads
// (default 3) at a pixel ratio of `--dpr N` (default 3).
//
// Run by scripts/web --measure (after it builds the page). Not a test: it asserts nothing.
import { readFile, stat } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = resolve(root, process.env.WEB_PAGE_DIR ?? 'build/web/web');
const require = createRequire(join(resolve(root, process.env.PLAYWRIGHT_DIR ?? 'build/node'), 'package.json'));
const { chromium } = require('playwright-core');
const runsArg = process.argv.indexOf('--runs');
const runs = runsArg > 0 ? Number(process.argv[runsArg + 1]) : 3;
// A phone's pixel ratio (the page draws at up to 2 device pixels a CSS pixel).
const dprArg = process.argv.indexOf('--dpr');
const dpr = dprArg > 0 ? Number(process.argv[dprArg + 1]) : 3;
const playSeconds = 10;

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const median = (xs) => quantile(xs, 0.5);

let total = 0;
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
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

const server = await serve(pageDir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const first = [];
const spacing = [];
const work = [];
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
    const from = await page.evaluate(() => window.__frames.at.length);
    await page.waitForFunction((n) => window.__frames.at.length >= n, from + 30 * playSeconds,
      { timeout: 600000, polling: 500 });
    const f = await page.evaluate(() => window.__frames);
    for (let i = from + 1; i < f.at.length; ++i) spacing.push(f.at[i] - f.at[i - 1]);
    work.push(...f.work.slice(from));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`first frame: ${median(first).toFixed(0)} ms after navigation (median of ${runs}; ` +
  `${first.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`game frames: ${(1000 / median(spacing)).toFixed(1)} a second; spacing p50 ` +
  `${median(spacing).toFixed(1)} ms, p95 ${quantile(spacing, 0.95).toFixed(1)} ms, p99 ${quantile(spacing, 0.99).toFixed(1)} ms`);
console.log(`frame work on the main thread: p50 ${median(work).toFixed(1)} ms, p95 ${quantile(work, 0.95).toFixed(1)} ms`);
