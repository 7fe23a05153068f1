// The page as an app on a phone's home screen, in headless Chromium: Chromium finds nothing
// that stops its installation; after one visit the game starts and plays to the success panel
// with the network cut; a new build on the server is played on the next visit and then kept
// alone in the cache; and the folder `scripts/web --dist` writes plays from a plain static
// server (Python's http.server).
//
// Each test serves its own copy of the page, so that it can stop the server or put another
// build on it. Run by scripts/web --test (see page.test.mjs).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = resolve(root, process.env.WEB_PAGE_DIR ?? 'build/web/web');
const require = createRequire(join(resolve(root, process.env.PLAYWRIGHT_DIR ?? 'build/node'), 'package.json'));
const { chromium } = require('playwright-core');

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const launchArgs = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const autopilotSeconds = 900;
const poll = { polling: 100 };

let browser;
const folders = [];

before(async () => {
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: launchArgs });
});

after(async () => {
  await browser?.close();
  for (const f of folders) await rm(f, { recursive: true, force: true });
});

// A copy of the built page in a folder of the test's own.
async function pageCopy() {
  const dir = await mkdtemp(join(tmpdir(), 'page-'));
  folders.push(dir);
  await cp(pageDir, dir, { recursive: true });
  return dir;
}

function watchErrors(t, page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  t.after(() => assert.deepEqual(errors, [], 'errors on the page'));
}

const playing = (page, timeout = 120000) => page.waitForFunction(
  () => window.gameStatus.state === 'Playing' && window.gameStatus.frames > 5, null, { timeout, ...poll });

// Waits until this build's service worker controls the page and its cache holds every file.
async function cached(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    for (;;) {
      const keys = await caches.keys();
      const mine = keys.find((k) => k.endsWith(pageVersion));
      if (mine) {
        const entries = (await (await caches.open(mine)).keys()).map((r) => new URL(r.url).pathname.split('/').pop());
        if (entries.includes('index.data') && entries.includes('index.wasm')) return { keys, entries };
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  });
}

// The network is gone: the server stopped, and the page's and its worker's network cut in
// DevTools as a phone in airplane mode.
async function cutNetwork(context, page, server) {
  await server.close();
  await context.setOffline(true);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  return cdp;
}

test('Chromium finds the page installable: manifest, icons and a service worker', async (t) => {
  // Installability is not judged in an incognito profile, which a plain context is.
  const profile = await mkdtemp(join(tmpdir(), 'profile-'));
  folders.push(profile);
  const server = await serve(await pageCopy());
  t.after(() => server.close());
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: launchArgs, ...phone,
  });
  t.after(() => context.close());
  const page = await context.newPage();
  watchErrors(t, page);
  await page.goto(server.url + 'index.html');
  await playing(page);
  await cached(page);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const { url, errors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(await (await fetch(url)).text());
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'any');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  const sizes = manifest.icons.map((i) => i.sizes);
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), JSON.stringify(manifest.icons));
  // Every icon is a PNG of the size it claims.
  for (const icon of manifest.icons) {
    const png = Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer());
    assert.equal(png.subarray(1, 4).toString(), 'PNG', icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
});

test('after one visit the game plays to the success panel with the network cut', { timeout: (autopilotSeconds + 300) * 1000 }, async (t) => {
  const server = await serve(await pageCopy());
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const page = await context.newPage();
  watchErrors(t, page);
  await page.goto(server.url + 'index.html?autopilot=1');
  await playing(page);
  await cached(page);

  await cutNetwork(context, page, server);
  // Nothing answers any more, from this test's side either.
  assert.equal(await fetch(server.url + 'index.html').then(() => true, () => false), false, 'the server still answers');
  await page.reload();
  await playing(page);
  await page.waitForFunction(() => window.gameStatus.result !== '', null, { timeout: autopilotSeconds * 1000, polling: 250 });
  const s = await page.evaluate(() => ({ ...window.gameStatus }));
  assert.equal(s.result, 'success', JSON.stringify(s));
});

// Another build on the server: the same files under another version, as a new build would
// have (its page, its worker and the files they ask for).
async function deploy(dir, from, to) {
  for (const name of ['index.html', 'sw.js']) {
    const file = join(dir, name);
    const text = (await readFile(file, 'utf8')).replaceAll(from, to);
    await writeFile(file, text);
    await rm(file + '.gz', { force: true });
  }
  await writeFile(join(dir, 'version.txt'), to + '\n');
}

test('a new build on the server is played on the next visit and then replaces the old cache whole', async (t) => {
  const dir = await pageCopy();
  let server = await serve(dir);
  const context = await browser.newContext(phone);
  t.after(async () => {
    await context.close();
    await server.close();
  });
  const page = await context.newPage();
  watchErrors(t, page);
  await page.goto(server.url + 'index.html');
  await playing(page);
  const first = await page.evaluate(() => pageVersion);
  assert.match(first, /^[0-9a-f]{12}$/);
  await cached(page);

  const next = 'b' + first.slice(1) === first ? 'c' + first.slice(1) : 'b' + first.slice(1);
  await deploy(dir, first, next);
  await page.goto(server.url + 'index.html');
  await playing(page);
  assert.equal(await page.evaluate(() => pageVersion), next, 'the visit after the new build played the old one');
  // The new build's worker takes over and keeps its build alone.
  const { keys } = await cached(page);
  await page.waitForFunction(async (v) => {
    const k = await caches.keys();
    return k.length === 1 && k[0].endsWith(v);
  }, next, poll);
  assert.ok(keys.some((k) => k.endsWith(next)), JSON.stringify(keys));

  // And it is the build that starts without the network.
  await cutNetwork(context, page, server);
  await page.reload();
  await playing(page);
  assert.equal(await page.evaluate(() => pageVersion), next);
  server = { close: async () => {} };
});

test('the folder scripts/web --dist writes plays from a plain static server', async (t) => {
  const out = await mkdtemp(join(tmpdir(), 'dist-'));
  folders.push(out);
  execFileSync('python3', [join(root, 'web', 'write_dist.py'), pageDir, out]);
  // Each file the page needs, with its precompressed copy beside it, and the sample config.
  const listed = execFileSync('find', [out, '-type', 'f', '-printf', '%P\\n']).toString().split('\n');
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data.js', 'index.data', 'sw.js', 'manifest.webmanifest']) {
    assert.ok(listed.includes(f) && listed.includes(f + '.gz'), `${f} or ${f}.gz missing in ${listed.join(' ')}`);
  }
  assert.ok(listed.includes('icons/icon-512.png') && listed.includes('nginx.conf.example'), listed.join(' '));

  const port = await new Promise((res) => {
    const probe = require('node:net').createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => res(p));
    });
  });
  const python = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', out],
    { stdio: 'ignore' });
  t.after(() => python.kill());
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    if (await fetch(url).then(() => true, () => false)) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const page = await context.newPage();
  watchErrors(t, page);
  await page.goto(url + '?autopilot=1');
  await playing(page);
  await cached(page);
  await page.waitForFunction(() => window.gameStatus.closetsFilled > 0, null, { timeout: 300000, polling: 250 });
});
