// The desktop's side of a comparison with the page: the runner executable of the build the test
// command made before the page's tests ran (build/ci under CI, else build/dev) and the summary
// it prints.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const trees = process.env.CI === 'true' ? ['build/ci', 'build/dev'] : ['build/dev', 'build/ci'];
export const runner = process.env.RUNNER
  ? resolve(root, process.env.RUNNER)
  : trees.map((t) => resolve(root, t, 'apps/runner/runner')).find((p) => existsSync(p)) ??
    resolve(root, trees[0], 'apps/runner/runner');
export const haveRunner = () => existsSync(runner);

// The summary's lines, from "result:" to "digest:", of a run's printed lines.
export function summaryOf(lines) {
  const from = lines.findIndex((l) => l.startsWith('result:'));
  const to = lines.findIndex((l) => l.startsWith('digest:'));
  return from >= 0 && to > from ? lines.slice(from, to + 1) : [];
}

// The desktop runner's summary of a headless autopilot run of the default level.
export function desktopSummary(args = []) {
  let out;
  try {
    out = execFileSync(runner, ['--headless', ...args], { cwd: root, encoding: 'utf8', maxBuffer: 1 << 24 });
  } catch (e) {
    out = e.stdout ?? '';  // a run stopped by --frames ends without its panel, and exits 1
  }
  return summaryOf(out.split('\n'));
}
