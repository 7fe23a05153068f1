// The page's tests' browser: headless Chromium with WebGL2 on ANGLE's SwiftShader (no GPU), and
// the built page served from the loopback address. `usePage()` opens both before a file's tests
// and closes them after; `server` and `browser` are then set (live bindings).
import { after, before } from 'node:test';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = resolve(root, process.env.WEB_PAGE_DIR ?? 'build/web/web');
const require = createRequire(join(resolve(root, process.env.PLAYWRIGHT_DIR ?? 'build/node'), 'package.json'));
export const { chromium } = require('playwright-core');
export const launchOptions = {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
};

export let server;
export let browser;

export function usePage() {
  before(async () => {
    server = await serve(pageDir);
    browser = await chromium.launch(launchOptions);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}
