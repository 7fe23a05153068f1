// A phone's least sizes, checked on what window.gameUi() reports: every text that shows is at
// least 12 CSS pixels high and every button that shows takes touches over at least 44x44 CSS
// pixels. Returns the problems, one line each (none: the screen keeps to them).
export const leastText = 12;
export const leastTouch = 44;

export async function uiSizeProblems(page, what) {
  const ui = await page.evaluate(() => window.gameUi());
  const eps = 0.01;
  const problems = [];
  for (const t of ui.texts) {
    if (t.alpha < 0.5) continue;
    if (t.pixels < leastText - eps) problems.push(`${what}: "${t.text}" (${t.path}) is ${t.pixels.toFixed(1)} px high`);
  }
  for (const b of ui.buttons) {
    if (b.alpha < 0.5) continue;
    if (b.width < leastTouch - eps || b.height < leastTouch - eps)
      problems.push(`${what}: ${b.path} takes touches over ${b.width.toFixed(1)}x${b.height.toFixed(1)} px`);
  }
  return { problems, texts: ui.texts.length, buttons: ui.buttons.length };
}
