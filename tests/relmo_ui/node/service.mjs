// Starts `ndirelmo` on simulated cards with the stand-in NDI runtime, each
// service in a private folder (configuration, logs, NDI runtime folder,
// debug-log segment) on a free port, and stops it with a signal. Also what
// every UI test does with it: REST calls with Basic, windows of the browser
// signed in, screenshots.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const env = {
  ndirelmo: process.env.RELMO_NDIRELMO,
  ndiTool: process.env.RELMO_NDI_TOOL,
  ndiDir: process.env.RELMO_NDI_RUNTIME_DIR,
  chromium: process.env.RELMO_CHROMIUM || '/usr/bin/chromium',
  artefacts: process.env.RELMO_ARTEFACTS || os.tmpdir(),
};

export async function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

export async function waitFor(what, fn, timeoutMs = 60000, stepMs = 200) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    try {
      const v = await fn();
      if (v) return v;
    } catch (e) {
      last = e;
    }
    await sleep(stepMs);
  }
  throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
}

// The services' debug-log segments are named after the test's own
// (ZUK_DEBUG_SHM_NAME, which carries the run's tag), one per world, and are
// removed when the world is cleaned up; those of worlds a failed test left
// go when this process exits.
const ownSegment = /^zuk-shm-debug-[A-Za-z0-9._-]+$/.test(process.env.ZUK_DEBUG_SHM_NAME || '')
  ? process.env.ZUK_DEBUG_SHM_NAME : 'zuk-shm-debug-test';
const segmentPrefix = `${ownSegment}-uitest-${process.pid}-`;

function removeSegment(name) {
  try {
    fs.rmSync(path.join('/dev/shm', name), { force: true });
  } catch (_) {
    // gone already
  }
}

process.on('exit', () => {
  try {
    for (const name of fs.readdirSync('/dev/shm')) if (name.startsWith(segmentPrefix)) removeSegment(name);
  } catch (_) {
    // no /dev/shm
  }
});

// A private world for one or more services and NDI tools: they see each
// other's NDI sources and nothing of other tests.
export function makeWorld(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `relmo-ui-${name}-`));
  const world = {
    dir,
    ndiShared: path.join(dir, 'ndi'),
    env: {
      ...process.env,
      HOME: path.join(dir, 'home'),
      XDG_RUNTIME_DIR: path.join(dir, 'run'),
      ZUK_KDR7_SIMULATOR: 'default',
      NDI_RUNTIME_DIR_V5: env.ndiDir,
      NDI_STANDIN_DIR: path.join(dir, 'ndi'),
      NDI_STANDIN_HOST: 'RELMOTEST',
      ZUK_DEBUG_SHM_NAME: `${segmentPrefix}${name}`,
    },
    children: [],
  };
  for (const d of ['home', 'run', 'ndi', 'stats', 'config', 'log']) fs.mkdirSync(path.join(dir, d), { recursive: true, mode: 0o700 });
  // As on the demonstration set-up: the first card SDI to NDI, the second NDI to SDI.
  fs.writeFileSync(path.join(dir, 'config', 'ndirelmo.json'), JSON.stringify({
    v2: { video: { devices: [{ direction: 'DirectionSdiToNdi' }, { direction: 'DirectionNdiToSdi' }] } },
  }));
  world.cleanup = async () => {
    for (const c of world.children) if (c.exitCode === null && c.signalCode === null) c.kill('SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
    removeSegment(world.env.ZUK_DEBUG_SHM_NAME);
  };
  return world;
}

export async function startService(world, port) {
  const log = fs.openSync(path.join(world.dir, `service-${port}.log`), 'a');
  const child = spawn(env.ndirelmo, ['-p', String(port), '-a', '127.0.0.1',
    '-c', path.join(world.dir, 'config'), '-l', path.join(world.dir, 'log')], {
    env: world.env, stdio: ['ignore', log, log],
  });
  world.children.push(child);
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  child.exited = exited;
  await waitFor('the service to listen', async () => {
    if (child.exitCode !== null) throw new Error(`service ended with ${child.exitCode}: ${serviceLog(world, port)}`);
    return new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => { s.end(); resolve(true); });
      s.on('error', () => resolve(false));
    });
  }, 300000);
  return child;
}

export function serviceLog(world, port) {
  try {
    return fs.readFileSync(path.join(world.dir, `service-${port}.log`), 'utf8').slice(-4000);
  } catch (_) {
    return '';
  }
}

export async function stopService(child, signal = 'SIGINT') {
  if (child.exitCode !== null || child.signalCode !== null) return child.exited;
  child.kill(signal);
  const result = await Promise.race([child.exited, sleep(60000).then(() => null)]);
  if (!result) {
    child.kill('SIGKILL');
    throw new Error('the service did not stop within 60 s');
  }
  return result;
}

export function initialPassword(world) {
  return fs.readFileSync(path.join(world.dir, 'config', 'initial-password'), 'utf8').trim();
}

export function ndiSend(world, name, extra = []) {
  const child = spawn(env.ndiTool, ['send', '--name', name, '--clock', ...extra], { env: world.env, stdio: 'ignore' });
  world.children.push(child);
  return child;
}

// Runs the service under a supervisor as scripts/run and the systemd unit do:
// whenever it ends by itself it is started again on the same port. `stop()`
// ends the supervision and the service. `runs` lists every process started,
// with its end once known.
export function superviseService(world, port) {
  const sup = { runs: [], stopped: false };
  const launch = async () => {
    const child = await startService(world, port);
    const run = { child, pid: child.pid, end: null };
    sup.runs.push(run);
    sup.current = child;
    child.exited.then(async (end) => {
      run.end = end;
      if (sup.stopped) return;
      await sleep(500);
      if (!sup.stopped) sup.ready = launch();
    });
    return child;
  };
  sup.ready = launch();
  sup.stop = async () => {
    sup.stopped = true;
    if (sup.current) await stopService(sup.current);
  };
  return sup;
}

// The screens the pages are looked at on.
export const DESK = { width: 1366, height: 768 };
export const PHONE = { width: 390, height: 844 };

// Debian's chromium, as the tests drive it.
export function launchBrowser() {
  return chromium.launch({ executablePath: env.chromium, args: ['--no-sandbox', '--disable-gpu'] });
}

export function basic(password) {
  return 'Basic ' + Buffer.from(`admin:${password}`).toString('base64');
}

// One request to the service's API with Basic as admin, its head and body
// handed to the socket in one write; a string body goes as it is, any other
// as JSON. Bounded by 60 s.
export function restCall(port, password, method, route, body) {
  const data = body === undefined ? null : Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port, path: `/v2${route}`, method,
      headers: {
        Authorization: basic(password),
        ...(data ? { 'Content-Type': 'application/json', 'Content-Length': data.length } : {}),
      },
    }, (resp) => {
      const chunks = [];
      resp.on('data', (c) => chunks.push(c));
      resp.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        let json = null;
        try { json = text ? JSON.parse(text) : null; } catch (_) { /* not JSON */ }
        resolve({ status: resp.statusCode, json, text, type: resp.headers['content-type'] || '' });
      });
      resp.on('error', reject);
    });
    req.on('error', reject);
    req.setTimeout(60000, () => req.destroy(new Error(`no answer to ${method} ${route}`)));
    req.end(data || undefined);
  });
}

// Replaces the initial password of a service just started, as an operator
// does at the first start.
export async function replaceInitialPassword(world, port, password) {
  const initial = initialPassword(world);
  const r = await restCall(port, initial, 'PUT', '/system/password', { currentPassword: initial, newPassword: password });
  assert.equal(r.json?.successful, true, `password change: ${r.text}`);
}

// A window of its own (a browser context) signed in as admin, at `url` of
// the service. `page.problems` lists page errors and dialogs (dismissed,
// unless `page.acceptDialogs`), and with `csp` whatever the page's
// Content-Security-Policy refused: a fault of the page or the policy.
// `prepare(context, page)` runs before the page loads.
export async function openWindow(browser, port, password, { viewport, url = '/index.html', csp = false, prepare } = {}) {
  const context = await browser.newContext({ httpCredentials: { username: 'admin', password }, viewport });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  if (csp) page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) problems.push(`csp: ${m.text()}`); });
  page.on('dialog', (d) => {
    if (page.acceptDialogs) { d.accept().catch(() => {}); return; }
    problems.push(`dialog: ${d.message()}`);
    d.dismiss().catch(() => {});
  });
  page.problems = problems;
  if (prepare) await prepare(context, page);
  const nav = await page.goto(`http://127.0.0.1:${port}${url}`);
  return { context, page, nav };
}

export async function screenshot(page, name, fullPage = true) {
  fs.mkdirSync(env.artefacts, { recursive: true });
  await page.screenshot({ path: path.join(env.artefacts, `${name}.png`), fullPage });
}

export const tileSel = (d, b, t) => `article.tile[data-device="${d}"][data-bank="${b}"][data-tile="${t}"]`;

// Resolves once the child process has ended.
export async function ended(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  await new Promise((r) => child.on('exit', r));
}

// The browser and the service the tests of one file share: before them, a
// browser and a service in the world `name` (changed first by
// `prepare(world)`) on a free port, its initial password replaced by
// `password` when one is given; after them, both end (the world is kept
// before the service starts, so that the clean-up stops it even when it
// never gets ready). Returns { browser, world, port, child }, filled then.
export function sharedService(name, { password, prepare } = {}) {
  const svc = {};
  before(async () => {
    svc.browser = await launchBrowser();
    svc.world = makeWorld(name);
    if (prepare) prepare(svc.world);
    svc.port = await freePort();
    svc.child = await startService(svc.world, svc.port);
    if (password) await replaceInitialPassword(svc.world, svc.port, password);
  });
  after(async () => {
    await svc.browser?.close();
    await svc.world?.cleanup();
  });
  return svc;
}

// This unit has no serial number whatever the machine says: its serial
// number query (ipmitool) finds nothing, so the host's clock and zone are
// never touched.
export function withoutSerialNumber(world) {
  const bin = path.join(world.dir, 'bin');
  fs.mkdirSync(bin, { recursive: true });
  fs.writeFileSync(path.join(bin, 'ipmitool'), '#!/bin/sh\nexit 0\n', { mode: 0o755 });
  world.env.PATH = `${bin}:${world.env.PATH || '/usr/bin:/bin'}`;
}
