// The campaign on the page, its progress in the browser's localStorage: level 1 won by the
// autopilot is kept across a reload, which then opens on the level select with level 2 reached
// and level 1's stars, fitting every phone screen, and its PLAY goes on with "Level 2" on the
// HUD; a stored value that is not progress is moved aside with one warning and play starts
// fresh at level 1; past the last level the page makes the endless level itself, the desktop's
// to the digest.
//
// Run by scripts/web --test (see page.test.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { tmpdir } from 'node:os';
import { desktopSummary, haveRunner, runner, summaryOf } from './desktop.mjs';
import { browser, root, server, usePage } from './browser.mjs';
import { fingerTap, framesPass } from './taps.mjs';
import { uiSizeProblems } from './ui_sizes.mjs';

const shotDir = resolve(root, process.env.WEB_SHOT_DIR ?? 'build/web/shots');

const key = 'closetRunner.progress';
const screens = [[390, 844], [360, 800], [412, 915], [768, 1024], [844, 390]];
// The autopilot's run of level 1 is about 90 s of game time, at 30 frames a second of real time.
const autopilotSeconds = 900;
const poll = { polling: 100 };

usePage();

// A phone's page in a context of its own (its own localStorage); its errors fail the test.
async function openContext(t) {
  const [width, height] = screens[0];
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  const warnings = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warning' && !m.text().includes('GL Driver')) warnings.push(m.text());
  });
  t.after(() => assert.deepEqual(errors, [], 'errors on the page'));
  return { page, warnings };
}

const texts = async (page) => (await page.evaluate(() => window.gameUi())).texts;
const stored = (page, k = key) => page.evaluate((name) => window.localStorage.getItem(name), k);

// Waits until the game's screen shows `text` (a whole label).
const showing = (page, text, timeout = 120000) => page.waitForFunction(
  (want) => window.gameUi().texts.some((t) => t.text === want && t.alpha > 0.5), text, { timeout, ...poll });

test('a won level is kept across a reload: the select shows it reached with its stars, and PLAY goes on', { timeout: (autopilotSeconds + 300) * 1000 }, async (t) => {
  const { page } = await openContext(t);
  // The autopilot keeps progress only when asked, as the desktop's unattended runs.
  await page.goto(server.url + 'index.html?autopilot=1&progress=1');
  await showing(page, 'Level 1');
  await page.waitForFunction(() => window.gameStatus.result !== '', null, { timeout: autopilotSeconds * 1000, polling: 250 });
  assert.equal((await page.evaluate(() => window.gameStatus.result)), 'success');
  await page.waitForFunction((k) => window.localStorage.getItem(k) !== null, key, poll);
  const kept = JSON.parse(await stored(page));
  assert.equal(kept.highestLevel, 2, JSON.stringify(kept));
  const stars = kept.levels.default.stars;
  assert.ok(stars >= 1 && kept.levels.default.bestScore > 0, JSON.stringify(kept));

  // A player's visit: the session starts on the level select.
  await page.goto(server.url + 'index.html');
  await showing(page, `STARS ${stars}/39`);
  const numbers = Object.fromEntries((await texts(page)).filter((x) => /^\d+$/.test(x.text)).map((x) => [x.text, x.alpha]));
  assert.equal(Object.keys(numbers).length, 13, JSON.stringify(numbers));
  assert.ok(numbers['1'] > 0.99 && numbers['2'] > 0.99, `levels 1 and 2 reached: ${JSON.stringify(numbers)}`);
  assert.ok(numbers['3'] < 0.5 && numbers['13'] < 0.5, `levels 3 on locked: ${JSON.stringify(numbers)}`);
  await showing(page, 'PLAY LEVEL 2');

  // It fits every phone screen, at a phone's least text and touch sizes.
  const problems = [];
  await mkdir(shotDir, { recursive: true });
  for (const [width, height] of [...screens.slice(1), screens[0]]) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height], poll);
    await framesPass(page, 3);
    const ui = await page.evaluate(() => window.gameUi());
    assert.equal(ui.buttons.length, 14, `${width}x${height}: 13 levels and PLAY`);
    for (const b of ui.buttons) {
      if (b.left < -0.5 || b.top < -0.5 || b.left + b.width > width + 0.5 || b.top + b.height > height + 0.5)
        problems.push(`${width}x${height}: ${b.path} at ${JSON.stringify(b)} is cut off`);
    }
    problems.push(...(await uiSizeProblems(page, `${width}x${height} level select`)).problems);
    await writeFile(join(shotDir, `select_${width}x${height}.png`), await page.screenshot());
  }
  assert.deepEqual(problems, []);

  const play = (await page.evaluate(() => window.gameUi())).buttons.find((b) => b.path.endsWith('/PlayButton'));
  await fingerTap(page, play.left + play.width / 2, play.top + play.height / 2);
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.loads === 2, null,
    { timeout: 120000, ...poll });
  await showing(page, 'Level 2');
});

test('a stored value that is not progress is moved aside with one warning and play starts fresh', async (t) => {
  const { page, warnings } = await openContext(t);
  // The value is written once the first visit's game has read what was there (nothing).
  await page.goto(server.url + 'index.html?frames=1');
  await page.waitForFunction(() => window.gameStatus.stopped, null, { timeout: 120000, ...poll });
  await page.evaluate((k) => window.localStorage.setItem(k, '{"version": 1, "highestLevel": "lots"'), key);
  await page.goto(server.url + 'index.html');
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 120000, ...poll });
  await showing(page, 'Level 1');
  assert.deepEqual(warnings, [`warning: kept progress ${key} cannot be read (not JSON); moved aside to ${key}.bad; starting fresh`]);
  assert.equal(await stored(page, key + '.bad'), '{"version": 1, "highestLevel": "lots"');
  assert.equal(await stored(page), null, 'nothing kept until a level is won');
});

test('past the last level the page makes the endless level itself: the desktop\'s, to the digest', async (t) => {
  if (!haveRunner()) return t.skip(`no desktop runner at ${runner}`);
  const frames = 300;
  const progress = JSON.stringify({ version: 1, highestLevel: 14, levels: {} });
  const folder = await mkdtemp(join(tmpdir(), 'endless_'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  await writeFile(join(folder, 'progress.json'), progress);
  const desktop = desktopSummary(['--progress', join(folder, 'progress.json'), '--frames', String(frames)]);

  const { page } = await openContext(t);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url + 'index.html?frames=1');
  await page.waitForFunction(() => window.gameStatus.stopped, null, { timeout: 120000, ...poll });
  await page.evaluate(([k, v]) => window.localStorage.setItem(k, v), [key, progress]);
  lines.length = 0;
  await page.goto(server.url + `index.html?autopilot=1&progress=1&frames=${frames}`);
  await page.waitForFunction(() => window.gameStatus.stopped, null, { timeout: 600000, polling: 250 });
  assert.ok(lines.some((l) => l.startsWith('loaded levels/default/endless.json')), lines.join('\n'));
  assert.ok(desktop.length > 5, 'no desktop summary');
  assert.deepEqual(summaryOf(lines), desktop);
});
