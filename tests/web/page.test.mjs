// The game's page in headless Chromium on phone-sized touch screens: it draws, a finger's drag
// steers the runner, the autopilot plays to the success panel with every tray and panel button
// on the screen at five common screen sizes, and a tap on the panel's button plays again.
// A lost WebGL context is reported on the page; the first tap starts the sound and the speaker
// button mutes it; the first steer vibrates the phone; a hidden tab stops the game and its sound
// until it is shown again.
//
// Every wait is on a state the page reports (window.gameStatus, window.gameUi()), never on a
// length of time, so a loaded machine only makes the tests slower.
//
// Run by scripts/web --test, which builds the page and installs playwright-core; the page's
// folder and playwright-core's are taken from WEB_PAGE_DIR and PLAYWRIGHT_DIR.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { summaryOf } from './desktop.mjs';
import { browser, root, server, usePage } from './browser.mjs';
import { fingerTap, framesPass } from './taps.mjs';
import { uiSizeProblems } from './ui_sizes.mjs';

const shotDir = resolve(root, process.env.WEB_SHOT_DIR ?? 'build/web/shots');

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// Portrait phones from small to large, a tablet, and a phone turned on its side.
const screens = [[360, 800], [390, 844], [412, 915], [768, 1024], [844, 390], [915, 412]];
// The autopilot's run is about 90 s of game time, played at 30 frames a second of real time;
// a slow machine draws fewer frames a second, so the limit leaves room.
const autopilotSeconds = 900;
const poll = { polling: 100 };

usePage();

// A page of the game; its errors fail the test that opened it.
async function openGame(t, query = '', options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  t.after(() => assert.deepEqual(errors, [], 'errors on the page'));
  await page.goto(server.url + 'index.html' + query);
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 120000, ...poll });
  return { context, page, lines };
}

const status = (page) => page.evaluate(() => ({ ...window.gameStatus }));

async function screenshot(page, name) {
  const png = await page.screenshot({ scale: 'css' });
  await mkdir(shotDir, { recursive: true });
  await writeFile(join(shotDir, name), png);
  return png;
}

// Steers with one finger in small moves, each seen by the game, until the runner has moved
// `metres` in the drag's direction; then lifts the finger and waits until the runner keeps its
// lane. A closed loop: the distance steered does not depend on how many frames a move spans.
async function steer(context, page, direction, metres, y = 600) {
  const cdp = await context.newCDPSession(page);
  const x0 = (await status(page)).runnerX;
  let x = 195;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let i = 0; i < 400; ++i) {
    x += 6 * direction;
    if (x < 20 || x > 370) {  // the finger reached the edge: lift it and start again in the middle
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      x = 195;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    await framesPass(page, 1);
    const s = await status(page);
    if (s.state !== 'Playing' || (s.runnerX - x0) * direction >= metres) break;
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  // The steering eases out over a few frames after the finger lifts.
  let last = (await status(page)).runnerX;
  for (;;) {
    await framesPass(page, 2);
    const now = (await status(page)).runnerX;
    if (now === last) return now - x0;
    last = now;
  }
}

// The game's buttons on the screen, each checked to lie wholly inside the viewport and clear of
// the safe area's insets.
async function buttonsInside(page, what) {
  const ui = await page.evaluate(() => window.gameUi());
  const { width, height } = ui.viewport;
  const s = ui.safeArea;
  const eps = 0.5;
  for (const b of ui.buttons) {
    const where = `${what}: ${b.path} at ${JSON.stringify(b)} in ${width}x${height}, safe area ${JSON.stringify(s)}`;
    assert.ok(b.width > 10 && b.height > 10, `${where} is too small to tap`);
    assert.ok(b.left >= s.left - eps && b.top >= s.top - eps, `${where} is cut off`);
    assert.ok(b.left + b.width <= width - s.right + eps && b.top + b.height <= height - s.bottom + eps,
      `${where} is cut off`);
  }
  return ui.buttons;
}

// A button's place once two reads a few frames apart agree.
async function settledButton(page, what, suffix) {
  let last = null;
  for (let i = 0; i < 20; ++i) {
    const b = (await buttonsInside(page, what)).find((x) => x.path.endsWith(suffix));
    assert.ok(b, `no ${what} button`);
    if (last && JSON.stringify(b) === JSON.stringify(last)) return b;
    last = b;
    await framesPass(page, 3);
  }
  return last;
}

test('the page draws the game and a drag steers the runner', async (t) => {
  const { page, context } = await openGame(t);
  const s0 = await status(page);
  assert.equal(s0.autopilot, false);
  // The page plays seed 1, whose first hazard (at 47 m) stands just right of the middle and the
  // next (at 78 m) at the left edge: a metre to the left, then half a metre back, keeps the
  // runner clear of both, however slowly the machine draws.
  const left = await steer(context, page, -1, 1);
  const right = await steer(context, page, 1, 0.5);
  const s1 = await status(page);
  assert.equal(s1.state, 'Playing', JSON.stringify(s1));
  assert.ok(left <= -1 && right >= 0.5, `the runner moved by ${left}, then by ${right}`);
  assert.ok(s1.distance > s0.distance, 'the runner runs on');
  // The finger moved the runner, not the page.
  const view = await page.evaluate(() => ({ x: window.scrollX, y: window.scrollY, zoom: window.visualViewport.scale }));
  assert.deepEqual(view, { x: 0, y: 0, zoom: 1 });

  const png = await screenshot(page, 'web_phone.png');
  const picture = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      counts.set(k, (counts.get(k) ?? 0) + 1);
    }
    return { distinct: counts.size, topShare: Math.max(...counts.values()) / (d.length / 4) };
  }, png.toString('base64'));
  assert.ok(picture.distinct > 16 && picture.topShare < 0.9, `a flat picture: ${JSON.stringify(picture)}`);
});

test('?level=rush plays the second level, and a level is named, never a path', async (t) => {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  t.after(() => context.close());
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url + 'index.html?level=rush');
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 120000, ...poll });
  assert.ok(lines.some((l) => l.includes('playing levels/default/rush.json')), lines.join('\n'));

  await page.goto(server.url + 'index.html?level=..%2Flevel');
  await page.waitForFunction(() => window.gameStatus.state === 'error', null, { timeout: 60000, ...poll });
  assert.match((await status(page)).error, /named with letters/);
});

test('the status object is read-only', async (t) => {
  const { page } = await openGame(t);
  const kept = await page.evaluate(() => {
    'use strict';
    const s = window.gameStatus;
    const tries = [() => { s.state = 'Completed'; }, () => { window.gameStatus = {}; }, () => { delete s.troop; }];
    const refused = tries.map((f) => { try { f(); return false; } catch { return true; } });
    return { refused, state: window.gameStatus.state, troop: 'troop' in window.gameStatus };
  });
  assert.deepEqual(kept, { refused: [true, true, true], state: 'Playing', troop: true });
});

test('a lost WebGL context stops the game and the page offers a reload', async (t) => {
  const { page } = await openGame(t, '', { deviceScaleFactor: 1 });
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    gl.getExtension('WEBGL_lose_context').loseContext();
  });
  await page.waitForFunction(() => window.gameStatus.contextLost, null, poll);
  const reload = page.getByRole('button', { name: 'Reload' });
  assert.ok(await reload.isVisible(), 'no reload button on the page');
  assert.match(await page.locator('#lost').innerText(), /graphics stopped/);
  // The game no longer runs frames into a context that is gone.
  const frames = (await status(page)).frames;
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  assert.equal((await status(page)).frames, frames);

  await reload.tap();
  await page.waitForFunction(() => !window.gameStatus.contextLost && window.gameStatus.state === 'Playing' &&
    window.gameStatus.frames > 5, null, { timeout: 120000, ...poll });
});

test('the first tap starts the sound and the speaker button mutes it, remembered by the page', async (t) => {
  const { page } = await openGame(t);
  const sound = () => page.evaluate(() => ({
    context: Module.sfx.ctx ? Module.sfx.ctx.state : 'none',
    muted: Module.sfx.muted,
    stored: window.localStorage.getItem('closetRunner.muted'),
  }));
  assert.equal((await sound()).context, 'none', 'a browser starts audio only after a gesture');
  await page.touchscreen.tap(195, 600);
  await page.waitForFunction(() => Module.sfx.ctx && Module.sfx.ctx.state === 'running', null, { timeout: 60000 });
  assert.equal((await sound()).muted, false);

  // The speaker sits in the top right corner, tapped where it is once the first tap's effects
  // (a full-screen request may resize the page) have settled.
  const speaker = await settledButton(page, 'speaker', '/Speaker');
  await fingerTap(page, speaker.left + speaker.width / 2, speaker.top + speaker.height / 2);
  await page.waitForFunction(() => Module.sfx.muted === true, null, { timeout: 60000 }).catch(() => {});
  const after = await page.evaluate(() => ({ ui: window.gameUi(), status: { ...window.gameStatus },
    fullscreen: !!document.fullscreenElement }));
  assert.deepEqual(await sound(), { context: 'running', muted: true, stored: '1' },
    `the speaker at ${JSON.stringify(speaker)} was tapped; then ${JSON.stringify(after)}`);

  await page.reload();
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 60000 });
  assert.equal((await sound()).muted, true, 'the choice outlives the page');
});

test('the first steer gives a short go: one vibration of the phone, and a tap is not a steer', async (t) => {
  const { page, context } = await openGame(t);
  await page.evaluate(() => {
    window.vibrations = [];
    Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (ms) => { window.vibrations.push(ms); return true; } });
  });
  const go = () => page.evaluate(() => window.vibrations.filter((ms) => ms === 30).length);
  await fingerTap(page, 195, 600);
  await framesPass(page, 10);
  assert.equal(await go(), 0, 'a tap is not a steer');
  await steer(context, page, 1, 0.5);
  await steer(context, page, -1, 0.5);
  await framesPass(page, 10);
  assert.equal(await go(), 1, `one go for the first steer, none for the next: ${JSON.stringify(await page.evaluate(() => window.vibrations))}`);
});

// Headless Chromium keeps every tab visible, so the page is told it is hidden as a browser
// tells it: document.hidden and visibilityState change and a visibilitychange event fires.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('the game stands still while its tab is hidden and goes on, paced, when shown', async (t) => {
  const { page } = await openGame(t, '?autopilot=1', { deviceScaleFactor: 1 });
  await page.touchscreen.tap(195, 600);  // starts the sound, which stops with the game
  await page.waitForFunction(() => Module.sfx.ctx && Module.sfx.ctx.state === 'running', null, { timeout: 60000 });
  await setHidden(page, true);
  const away = await status(page);
  // A second of the page's clock and at least 30 animation frames, none of which moves the game.
  await page.evaluate(() => new Promise((resolve) => {
    const until = performance.now() + 1000;
    let n = 0;
    const tick = () => (++n >= 30 && performance.now() >= until ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }));
  const still = await status(page);
  assert.equal(still.frames, away.frames, 'frames ran while hidden');
  assert.equal(still.gameTime, away.gameTime);
  assert.equal(still.distance, away.distance);
  assert.equal(await page.evaluate(() => Module.sfx.ctx.state), 'suspended');

  await setHidden(page, false);
  const back = await page.evaluate(() => ({ at: performance.now(), frames: window.gameStatus.frames }));
  await framesPass(page, 15);
  const later = await page.evaluate(() => ({ at: performance.now(), frames: window.gameStatus.frames }));
  // The time away is not made up by a burst of frames: at most 30 a second, and a frame of slack.
  const seconds = (later.at - back.at) / 1000;
  assert.ok(later.frames - back.frames <= seconds * 30 + 2, `${later.frames - back.frames} frames in ${seconds} s`);
  const s = await status(page);
  assert.equal(s.state, 'Playing');
  assert.ok(s.distance > still.distance, 'the runner runs on');
  await page.waitForFunction(() => Module.sfx.ctx.state === 'running', null, { timeout: 60000 });
});

// One whole game to the success panel on the 390x844 phone, which has a notch and a home bar
// (47 and 34 points, as phones of that size do). At the tray and again at the panel the page
// is then set to every other screen in turn, whose layout must keep each button on it: what
// differs between screens is the layout, and five whole games were too long for a small CI
// machine.
test('the autopilot plays to the end, and the tray and the panel fit every screen', { timeout: (autopilotSeconds + 300) * 1000 }, async (t) => {
  const [first, ...others] = [screens.find(([w, h]) => w === 390 && h === 844),
    ...screens.filter(([w, h]) => !(w === 390 && h === 844))];
  const notch = { top: 47, right: 0, bottom: 34, left: 0 };
  // At a pixel ratio of 1: fewer pixels to draw in software, the same layout in CSS pixels.
  const { page, lines } = await openGame(t, '?autopilot=1&safearea=47,0,34,0',
    { viewport: { width: first[0], height: first[1] }, deviceScaleFactor: 1 });
  assert.equal((await status(page)).autopilot, true);
  assert.deepEqual(await page.evaluate(() => Module.safeArea), notch, 'the insets the address gives');

  // Sets the page to a screen (the first keeps the address's insets, the others have none) and
  // waits until the game has drawn a frame at its size.
  const toScreen = async ([width, height]) => {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height], poll);
    // The page's resize handler has read the insets by the next animation frame.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    if (width !== first[0] || height !== first[1])
      await page.evaluate(() => { Module.safeArea = { top: 0, right: 0, bottom: 0, left: 0 }; });
    await framesPass(page, 2);
  };
  const trayButtons = () => page.waitForFunction(() => window.gameUi().buttons.some((b) => b.path.includes('/TrayPanel/')),
    null, { timeout: autopilotSeconds * 1000, polling: 250 });

  // The tray: all its buttons on every screen, every text and button at a phone's least size.
  const sizeProblems = [];
  await trayButtons();
  for (const screen of [first, ...others]) {
    const name = `${screen[0]}x${screen[1]}`;
    await toScreen(screen);
    await trayButtons();
    const tray = (await buttonsInside(page, `${name} tray`)).filter((b) => b.path.includes('/TrayPanel/'));
    assert.ok(tray.length >= 1, `no tray buttons at ${name}`);
    // Across the bottom of an upright phone; at the side of one on its side, its short height
    // left to the racks.
    const turned = screen[0] > screen[1];
    for (const b of tray) {
      assert.ok(turned ? b.left > 0.7 * screen[0] : b.top > 0.75 * screen[1],
        `${name}: tray button at ${JSON.stringify(b)} is not ${turned ? 'at the side' : 'at the bottom'}`);
    }
    sizeProblems.push(...(await uiSizeProblems(page, `${name} tray`)).problems);
    await screenshot(page, `web_${name}.png`);
  }

  await toScreen(first);
  await page.waitForFunction(() => window.gameStatus.result !== '', null, { timeout: autopilotSeconds * 1000, polling: 250 });
  const s = await status(page);
  assert.equal(s.result, 'success', JSON.stringify(s));
  assert.equal(s.state, 'Completed');
  assert.ok(s.closetsFilled > 0 && s.outfitsHung > 0, JSON.stringify(s));
  // The page's status says what its summary says (a second into the panel, as on the desktop).
  while (summaryOf(lines).length === 0) await framesPass(page, 5);
  const summary = summaryOf(lines);
  const figure = (name) => Number(summary.find((l) => l.startsWith(name + ':')).split(':')[1].trim().split(' ')[0]);
  assert.equal(s.outfitsGathered, figure('outfits gathered'), summary.join('\n'));
  assert.equal(s.outfitsHung, figure('outfits hung'));
  assert.equal(s.closetsFilled, figure('closets filled'));

  // The panel's button, once faded in, lies on every screen; a finger's tap on it plays again.
  // The tap is made on the first screen, whose insets the address gives: the page's first tap
  // asks for full screen, whose resize makes the page read its insets again, which would undo
  // the ones this test sets for the other screens and move the button under the finger.
  const panelButton = async (name) => {
    await page.waitForFunction(() => window.gameUi().buttons.some((b) => /(Success|Fail)Panel\//.test(b.path) && b.alpha > 0.99),
      null, poll);
    return (await buttonsInside(page, `${name} panel`)).find((b) => /(Success|Fail)Panel\//.test(b.path));
  };
  for (const screen of [first, ...others]) {
    const name = `${screen[0]}x${screen[1]}`;
    await toScreen(screen);
    await panelButton(name);
    sizeProblems.push(...(await uiSizeProblems(page, `${name} panel`)).problems);
    await screenshot(page, `web_${name}_success.png`);
  }
  assert.deepEqual(sizeProblems, []);
  await toScreen(first);
  const panel = await panelButton(`${first[0]}x${first[1]}`);
  await fingerTap(page, panel.left + panel.width / 2, panel.top + panel.height / 2);
  await page.waitForFunction(() => window.gameStatus.loads === 2 && window.gameStatus.state === 'Playing', null,
    { timeout: 60000, ...poll }).catch(async () => {
    assert.fail(`a tap on ${JSON.stringify(panel)} did not play again: ${JSON.stringify(await status(page))}`);
  });
});
