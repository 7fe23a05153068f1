// The same game on every screen, in headless Chromium: the autopilot's first thirty seconds on
// phones held upright and on their side, a tablet, and a phone turned mid-run print the
// desktop's summary of the same thirty seconds, digest included; and the page's UI keeps
// every text at least 12 CSS pixels high and every button at least 44x44 on each screen, with
// landscape showing as much track ahead as portrait.
//
// The desktop's figures come from the runner executable the test command built (build/ci or build/dev, made by
// ./test before it runs these); without it the comparisons are skipped. Run by scripts/web
// --test (see page.test.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { desktopSummary, haveRunner, runner, summaryOf } from './desktop.mjs';
import { browser, root, server, usePage } from './browser.mjs';
import { uiSizeProblems } from './ui_sizes.mjs';

const shotDir = resolve(root, process.env.WEB_SHOT_DIR ?? 'build/web/shots');

const screens = [[360, 800], [390, 844], [412, 915], [768, 1024], [844, 390], [915, 412]];
const frames = 900;
const poll = { polling: 100 };

usePage();

async function openPage(t, [width, height], query) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  t.after(() => context.close());
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'errors on the page'));
  await page.goto(server.url + 'index.html' + query);
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 120000, ...poll });
  return { page, lines };
}

// One page run's summary of the autopilot's first `frames` frames, its UI checked on the way.
async function pageRun(t, screen, turnTo) {
  const name = `${screen[0]}x${screen[1]}` + (turnTo ? ` turned to ${turnTo[0]}x${turnTo[1]}` : '');
  const { page, lines } = await openPage(t, screen, `?autopilot=1&frames=${frames}`);
  if (turnTo) {
    await page.waitForFunction(() => window.gameStatus.frames >= 300, null, { timeout: 600000, polling: 50 });
    await page.setViewportSize({ width: turnTo[0], height: turnTo[1] });
    // The drawing buffer has the turned shape (its size is the page's pixel ratio and render scale).
    await page.waitForFunction(([w, h]) => Math.abs(Module.canvas.width / Module.canvas.height - w / h) < 0.02 * (w / h),
      turnTo, poll);
    const s = await page.evaluate(() => ({ ...window.gameStatus }));
    assert.equal(s.state, 'Playing', `${name}: ${JSON.stringify(s)}`);
  }
  await page.waitForFunction(() => window.gameStatus.stopped, null, { timeout: 900000, polling: 250 });
  const summary = summaryOf(lines);
  assert.ok(summary.length > 5, `${name}: ${lines.join('\n')}`);
  assert.equal('digest: ' + (await page.evaluate(() => window.gameStatus.digest)), summary.at(-1), name);
  // The run's UI (the progress bar, the troop badge, the speaker) keeps a phone's sizes.
  const sizes = await uiSizeProblems(page, name);
  assert.ok(sizes.texts > 0 && sizes.buttons > 0, `${name}: ${JSON.stringify(sizes)}`);
  assert.deepEqual(sizes.problems, []);
  await mkdir(shotDir, { recursive: true });
  await writeFile(join(shotDir, `run_${name.replaceAll(' ', '_')}.png`), await page.screenshot());
  return { name, summary };
}

let pageSummary = null;

test('the autopilot plays the same game on every screen, and on a phone turned mid-run', { timeout: 1800 * 1000 }, async (t) => {
  // Three pages at a time: each draws in software on the machine's cores.
  const runs = [...screens.map((s) => ({ screen: s })), { screen: [390, 844], turnTo: [844, 390] }];
  const results = [];
  for (let i = 0; i < runs.length; i += 3)
    results.push(...await Promise.all(runs.slice(i, i + 3).map(({ screen, turnTo }) => pageRun(t, screen, turnTo))));
  const reference = results.find((r) => r.name === '390x844');
  for (const r of results) assert.deepEqual(r.summary, reference.summary, `${r.name} against 390x844`);
  pageSummary = reference.summary;
});

// The browser's build is another compiler's work (emscripten's clang for WebAssembly): a
// difference in what it makes of the game's code shows here as another summary or digest.
test('the page plays the desktop\'s game, to the digest', async (t) => {
  if (!haveRunner()) return t.skip(`no desktop runner at ${runner}`);
  assert.ok(pageSummary, 'the page runs above did not finish');
  assert.deepEqual(pageSummary, desktopSummary(['--frames', String(frames)]));
});

// The desktop's input recording, made by its autopilot on a phone on its side, played on the
// page (an upright phone, no autopilot) through the same replay path: the same summary.
test('a recording made on the desktop replays on the page to the same digest', { timeout: 900 * 1000 }, async (t) => {
  if (!haveRunner()) return t.skip(`no desktop runner at ${runner}`);
  const dir = await mkdtemp(join(tmpdir(), 'replay-'));
  t.after(() => rm(dir, { recursive: true, force: true }));
  const recording = join(dir, 'run.input');
  const recorded = desktopSummary(['--screen', '844x390', '--frames', String(frames), '--record-input', recording]);
  assert.ok(recorded.length > 5, recorded.join('\n'));
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  t.after(() => context.close());
  const page = await context.newPage();
  const bytes = await readFile(recording);
  await page.route('**/run.input', (route) => route.fulfill({ body: bytes, contentType: 'text/plain' }));
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url + `index.html?replay=run.input&frames=${frames}`);
  await page.waitForFunction(() => window.gameStatus.stopped || window.gameStatus.state === 'error', null,
    { timeout: 900000, polling: 250 });
  const s = await page.evaluate(() => ({ ...window.gameStatus }));
  assert.equal(s.autopilot, false, JSON.stringify(s));
  assert.deepEqual(summaryOf(lines), recorded, lines.join('\n'));

  // A recording that cannot be fetched is said so, and nothing plays.
  const missing = await context.newPage();
  await missing.goto(server.url + 'index.html?replay=none.input');
  await missing.waitForFunction(() => window.gameStatus.state === 'error', null, { timeout: 120000, polling: 100 });
  assert.match(await missing.evaluate(() => window.gameStatus.error), /recording could not be fetched/);
});
