// How much memory an overview window takes over a shift: ndirelmo on the
// default simulated cards, one overview window in Debian's chromium, and the
// resident memory of the window's renderer processes read from /proc every
// 15 s, with the page's script heap and DOM size beside it. Prints the
// samples and the growth per minute over the second half of the run (the
// first minutes hold the page's start and the caches filling).
//
// The browser is driven over its own DevTools pipe, with the network
// domain's body buffers set to nothing: a test driver (playwright) keeps
// every response body in the renderer for its own use, up to a hundred MB,
// and would be measured instead of the page.
//
// Run from a build tree:
//   RELMO_NDIRELMO=build/dev/application/relmo/ndirelmo \
//   ZUK_KDR7_SIMULATOR_LIBRARY=…/libzukkdr7sim.so RELMO_NDI_RUNTIME_DIR=…/ndi/ \
//   RELMO_BENCH_MINUTES=10 node bench/relmo_ui/overview_memory.mjs
// (the same variables as the tests of tests/relmo_ui).
import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';
import {
  basic, env, freePort, makeWorld, replaceInitialPassword, sleep, startService, stopService,
} from '../../tests/support/node/relmo-service.mjs';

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

// Debian's chromium headless, spoken to over its DevTools pipe (JSON
// messages ended by NUL on fds 3 and 4). `send(method, params, session)`
// answers the result; `close()` ends the browser.
async function devtools(profile) {
  const chrome = spawn(env.chromium, ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--mute-audio',
    `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  const waiting = new Map();
  let next = 1;
  let buffer = '';
  chrome.stdio[4].on('data', (chunk) => {
    buffer += chunk.toString('utf8');
    for (let end = buffer.indexOf('\0'); end >= 0; end = buffer.indexOf('\0')) {
      const message = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      const w = message.id && waiting.get(message.id);
      if (!w) continue;
      waiting.delete(message.id);
      if (message.error) w.reject(new Error(`${w.method}: ${message.error.message}`)); else w.resolve(message.result);
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, { resolve, reject, method });
    chrome.stdio[3].write(`${JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) })}\0`);
  });
  // The browser answers once it is up.
  for (let i = 0; ; i += 1) {
    try {
      await Promise.race([send('Browser.getVersion'), sleep(2000).then(() => { throw new Error('no answer'); })]);
      break;
    } catch (e) {
      if (i > 30) throw e;
    }
  }
  const exited = new Promise((r) => { chrome.once('exit', r); });
  return { send, close: () => { chrome.kill('SIGTERM'); return exited; } };
}

const world = makeWorld('bench-memory', 'relmo-bench');
let child;
let browser;
try {
  const port = await freePort();
  child = await startService(world, port);
  await replaceInitialPassword(world, port, PASSWORD);
  browser = await devtools(path.join(world.dir, 'browser'));
  const { targetInfos } = await browser.send('Target.getTargets');
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId: targetInfos.find((t) => t.type === 'page').targetId, flatten: true });
  const page = (method, params) => browser.send(method, params, sessionId);
  await page('Network.enable', { maxTotalBufferSize: 0, maxResourceBufferSize: 0, maxPostDataSize: 0 });
  await page('Network.setExtraHTTPHeaders', { headers: { Authorization: basic(PASSWORD) } });
  await page('Emulation.setDeviceMetricsOverride', { width: 1366, height: 768, deviceScaleFactor: 1, mobile: false });
  await page('Performance.enable');
  await page('Page.navigate', { url: `http://127.0.0.1:${port}/index.html` });
  const until = Date.now() + 120000;
  for (;;) {
    const { result } = await page('Runtime.evaluate', { expression: "document.querySelectorAll('section.device').length" });
    if (result.value > 0) break;
    if (Date.now() > until) throw new Error('the overview did not draw its cards');
    await sleep(500);
  }
  const cdp = { send: page };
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
  console.log(`renderer RSS ${first.toFixed(1)} -> ${last.toFixed(1)} MB over ${samples[samples.length - 1].min.toFixed(1)} min; second half ${slope.toFixed(2)} MB/min`);
} finally {
  await browser?.close();
  if (child) await stopService(child).catch(() => {});
  await world.cleanup();
}
