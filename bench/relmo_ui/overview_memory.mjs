// How much memory an overview window takes over a shift: ndirelmo on the
// default simulated cards, one overview window in Debian's chromium (driven
// by playwright-core from tests/relmo_ui/node), and the resident memory of
// the window's renderer processes read from /proc every 15 s, with the
// page's script heap and DOM size beside it. Prints the samples and the
// growth per minute over the second half of the run (the first minutes hold
// the page's start and the caches filling).
//
// Run from a build tree:
//   RELMO_NDIRELMO=build/dev/application/relmo/ndirelmo \
//   ZUK_KDR7_SIMULATOR_LIBRARY=…/libzukkdr7sim.so RELMO_NDI_RUNTIME_DIR=…/ndi/ \
//   RELMO_BENCH_MINUTES=10 node bench/relmo_ui/overview_memory.mjs
// (the same variables as the tests of tests/relmo_ui; the module resolution
// of playwright-core is that of tests/relmo_ui/node).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import {
  env, freePort, makeWorld, replaceInitialPassword, sleep, startService, stopService,
} from '../../tests/support/node/relmo-service.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/relmo_ui/node/package.json'));
const { chromium } = require('playwright-core');

const MINUTES = Number(process.env.RELMO_BENCH_MINUTES || 10);
const SAMPLE_MS = 15000;
const PASSWORD = 'bench-pass-1';

// Every process below this one, with its parent.
function processes() {
  const list = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0');
      list.push({ pid: Number(name), ppid, cmdline });
    } catch (_) {
      // ended meanwhile
    }
  }
  return list;
}
function descendants(root) {
  const all = processes();
  const out = [];
  const todo = [root];
  while (todo.length) {
    const p = todo.pop();
    for (const c of all) if (c.ppid === p) { out.push(c); todo.push(c.pid); }
  }
  return out;
}
function rssKb(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch (_) {
    return 0;
  }
}
// The renderers of the browser this process started (its one window's).
function rendererRssMb() {
  const renderers = descendants(process.pid).filter((p) => p.cmdline.join(' ').includes('--type=renderer'));
  return renderers.reduce((sum, p) => sum + rssKb(p.pid), 0) / 1024;
}

const world = makeWorld('bench-memory', 'relmo-bench');
let child;
let browser;
try {
  const port = await freePort();
  child = await startService(world, port);
  await replaceInitialPassword(world, port, PASSWORD);
  browser = await chromium.launch({ executablePath: env.chromium, args: ['--no-sandbox', '--disable-gpu'] });
  const context = await browser.newContext({ httpCredentials: { username: 'admin', password: PASSWORD }, viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  await page.waitForSelector('section.device', { timeout: 120000 });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const samples = [];
  const started = Date.now();
  console.log('minute  renderer RSS (MB)  JS heap (MB)  DOM nodes');
  while (Date.now() - started <= MINUTES * 60000) {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const metric = (name) => (metrics.find((m) => m.name === name) || {}).value || 0;
    const s = { min: (Date.now() - started) / 60000, rss: rendererRssMb(), heap: metric('JSHeapUsedSize') / 1048576, nodes: metric('Nodes') };
    samples.push(s);
    console.log(`${s.min.toFixed(2).padStart(6)}  ${s.rss.toFixed(1).padStart(17)}  ${s.heap.toFixed(1).padStart(12)}  ${String(s.nodes).padStart(9)}`);
    await sleep(SAMPLE_MS);
  }
  // Least-squares slope over the second half.
  const tail = samples.slice(Math.floor(samples.length / 2));
  const mx = tail.reduce((a, s) => a + s.min, 0) / tail.length;
  const my = tail.reduce((a, s) => a + s.rss, 0) / tail.length;
  const slope = tail.reduce((a, s) => a + (s.min - mx) * (s.rss - my), 0) / (tail.reduce((a, s) => a + (s.min - mx) ** 2, 0) || 1);
  const first = samples[0].rss;
  const last = samples[samples.length - 1].rss;
  console.log(`renderer RSS ${first.toFixed(1)} -> ${last.toFixed(1)} MB over ${MINUTES} min; second half ${slope.toFixed(2)} MB/min`);
  await context.close();
} finally {
  await browser?.close();
  if (child) await stopService(child).catch(() => {});
  await world.cleanup();
}
