// The game's page in headless Chromium on a phone-sized touch screen: it draws, a finger's drag
// steers the runner, the autopilot plays to the success panel, and a tap on its button plays again.
//
// Run by scripts/web --test, which builds the page and installs playwright-core; the page's
// folder and playwright-core's are taken from WEB_PAGE_DIR and PLAYWRIGHT_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = resolve(root, process.env.WEB_PAGE_DIR ?? 'build/web/web');
const shotDir = resolve(root, process.env.WEB_SHOT_DIR ?? 'build/web/shots');
const require = createRequire(join(resolve(root, process.env.PLAYWRIGHT_DIR ?? 'build/node'), 'package.json'));
const { chromium } = require('playwright-core');

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// The autopilot's run is about 90 s of game time, played at 30 frames a second of real time;
// a slow machine draws fewer frames a second, so the limit leaves room.
const autopilotSeconds = 600;

let server;
let browser;

before(async () => {
  server = await serve(pageDir);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    // WebGL2 without a GPU: ANGLE on SwiftShader.
    args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A phone-sized page of the game; its errors fail the test that opened it.
async function openGame(t, query = '', options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  t.after(() => assert.deepEqual(errors, [], 'errors on the page'));
  await page.goto(server.url + 'index.html' + query);
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 60000 });
  return { context, page };
}

const status = (page) => page.evaluate(() => ({ ...window.gameStatus }));

// Measures a screenshot in a blank page of the same browser (which decodes the PNG).
async function measure(context, png) {
  const scratch = await context.newPage();
  try {
    return await scratch.evaluate(async (b64) => {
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
      // A button: the tallest band of rows that are white across half the width or more.
      let best = null;
      for (let y = 0, start = -1; y <= c.height; ++y) {
        let white = 0;
        for (let x = 0; y < c.height && x < c.width; ++x) {
          const i = (y * c.width + x) * 4;
          if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) ++white;
        }
        if (white * 2 >= c.width) {
          if (start < 0) start = y;
        } else if (start >= 0) {
          if (!best || y - start > best.height) best = { top: start, height: y - start };
          start = -1;
        }
      }
      const button = best && { x: c.width / 2, y: best.top + best.height / 2 };
      return { distinct: counts.size, topShare: Math.max(...counts.values()) / (d.length / 4), button };
    }, png.toString('base64'));
  } finally {
    await scratch.close();
  }
}

async function screenshot(page, name) {
  const png = await page.screenshot({ scale: 'css' });
  await mkdir(shotDir, { recursive: true });
  await writeFile(join(shotDir, name), png);
  return png;
}

// A one-finger drag across the screen, as a phone's touch screen reports it.
async function drag(context, page, fromX, toX, y) {
  const cdp = await context.newCDPSession(page);
  const steps = 12;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: fromX, y }] });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(40);
    await cdp.send('Input.dispatchTouchEvent',
      { type: 'touchMove', touchPoints: [{ x: fromX + ((toX - fromX) * i) / steps, y }] });
  }
  await page.waitForTimeout(40);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('the page draws the game and a drag steers the runner', async (t) => {
  const { context, page } = await openGame(t);
  const png = await screenshot(page, 'web_phone.png');
  const { distinct, topShare } = await measure(context, png);
  assert.ok(distinct > 16 && topShare < 0.9, `a flat picture: ${distinct} colours, top one ${topShare}`);

  const s0 = await status(page);
  assert.equal(s0.autopilot, false);
  await drag(context, page, 120, 270, 600);
  await page.waitForTimeout(200);
  const s1 = await status(page);
  await drag(context, page, 270, 120, 600);
  await page.waitForTimeout(200);
  const s2 = await status(page);
  assert.equal(s2.state, 'Playing');
  const right = s1.runnerX - s0.runnerX;
  const left = s2.runnerX - s1.runnerX;
  assert.ok(Math.abs(right) > 0.3, `a drag to the right moved the runner by ${right}`);
  assert.ok(Math.abs(left) > 0.3 && Math.sign(left) === -Math.sign(right),
    `a drag back moved the runner by ${left} after ${right}`);
  assert.ok(s2.distance > s0.distance, 'the runner runs on');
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

test('with ?autopilot=1 the page plays to the success panel', { timeout: (autopilotSeconds + 90) * 1000 },
  async (t) => {
    // At a pixel ratio of 1: a quarter of the pixels to draw in software, the same layout.
    const { context, page } = await openGame(t, '?autopilot=1', { deviceScaleFactor: 1 });
    assert.equal((await status(page)).autopilot, true);
    await page.waitForFunction(() => window.gameStatus.result !== '', null, { timeout: autopilotSeconds * 1000 });
    const s = await status(page);
    assert.equal(s.result, 'success', JSON.stringify(s));
    assert.equal(s.state, 'Completed');
    assert.ok(s.closetsFilled > 0 && s.outfitsHung > 0, JSON.stringify(s));
    await page.waitForTimeout(1000);  // the panel's fade
    const { distinct, button } = await measure(context, await screenshot(page, 'web_phone_success.png'));
    assert.ok(distinct > 16, `the success panel is a flat picture: ${distinct} colours`);

    // A finger's tap on the panel's button plays the level again.
    assert.ok(button, 'no button on the success panel');
    await page.touchscreen.tap(button.x, button.y);
    await page.waitForFunction(() => window.gameStatus.loads === 2 && window.gameStatus.state === 'Playing', null,
      { timeout: 10000 }).catch(async () => {
      assert.fail(`a tap at ${JSON.stringify(button)} did not play again: ${JSON.stringify(await status(page))}`);
    });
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
  await page.waitForFunction(() => Module.sfx.ctx && Module.sfx.ctx.state === 'running', null, { timeout: 5000 });
  assert.equal((await sound()).muted, false);

  // The speaker sits in the top right corner: 120 reference units 36 in from both edges.
  const box = await page.evaluate(() => {
    const r = document.querySelector('#canvas').getBoundingClientRect();
    const scale = Math.sqrt((r.width / 1080) * (r.height / 1920));
    return { x: r.right - (36 + 60) * scale, y: r.top + (36 + 60) * scale };
  });
  await page.touchscreen.tap(box.x, box.y);
  await page.waitForFunction(() => Module.sfx.muted === true, null, { timeout: 5000 }).catch(() => {});
  assert.deepEqual(await sound(), { context: 'running', muted: true, stored: '1' });

  await page.reload();
  await page.waitForFunction(() => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null,
    { timeout: 60000 });
  assert.equal((await sound()).muted, true, 'the choice outlives the page');
});
