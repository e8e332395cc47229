// A service that holds its connections without answering, as a hung host or
// a proxy does: the test's own service process stopped with SIGSTOP, and
// always continued again, so that no test leaves it stopped. And axe-core's
// rules, WCAG 2.2 included, run in a page.
import fs from 'node:fs';
import { createRequire } from 'node:module';

// The pages' deadline for a read and for a change, and their slowest poll
// that marks the service (the health, every 3 s).
export const READ_DEADLINE_MS = 5000;
export const WRITE_DEADLINE_MS = 10000;
export const HEALTH_POLL_MS = 3000;
// A loaded machine runs a page's timers a little late.
export const TIMER_SLACK_MS = 2000;

export async function paused(child, fn) {
  process.kill(child.pid, 'SIGSTOP');
  try {
    return await fn();
  } finally {
    process.kill(child.pid, 'SIGCONT');
  }
}

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const r = await axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] });
    return r.violations.map((v) => `${v.id} (${v.nodes.length}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(' | ')}`);
  });
}
