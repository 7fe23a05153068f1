// A finger on the game's page, with waits on the frames the game reports (window.gameStatus).
const poll = { polling: 100 };

// Waits until the game has run at least `frames` more frames.
export async function framesPass(page, frames) {
  const from = await page.evaluate(() => window.gameStatus.frames);
  await page.waitForFunction((f) => window.gameStatus.frames >= f, from + frames, poll);
}

// A finger's tap on a button: down for a few of the game's frames, then up, as a person's tap
// lasts about a tenth of a second. (Playwright's tap puts both in one task, which the game also
// takes, over two frames.)
export async function fingerTap(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await framesPass(page, 3);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
