// Starts `ndirelmo` on simulated cards with the stand-in NDI runtime, each
// service in a private folder (configuration, logs, NDI runtime folder,
// debug-log segment) on a free port, and stops it with a signal; REST calls
// with Basic or the API key. Shared by the node tests of tests/relmo_ui and
// tests/relmo_rest; it loads only node's own modules, so any of them can.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';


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
// other's NDI sources and nothing of other tests. Its folder is made for
// the run under the temporary folder, named `${prefix}-${name}-…`.
export function makeWorld(name, prefix = 'relmo-ui') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `${prefix}-${name}-`));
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
  // The bound's timer goes once the service has ended: a pending one would
  // keep the test's process alive for the rest of the minute.
  let bound;
  const result = await Promise.race([child.exited, new Promise((r) => { bound = setTimeout(() => r(null), 60000); })]);
  clearTimeout(bound);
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

export function basic(password) {
  return 'Basic ' + Buffer.from(`admin:${password}`).toString('base64');
}

// One request to the service's API under /v2 with the given request
// headers, its head and body handed to the socket in one write; a string
// body goes as it is, any other as JSON. Bounded by 60 s. Answers
// { status, json (null if not JSON), text, type, body (the bytes) }.
export function apiRequest(port, headers, method, route, body, agent) {
  const data = body === undefined ? null : Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port, path: `/v2${route}`, method, agent,
      headers: {
        ...headers,
        ...(data ? { 'Content-Type': 'application/json', 'Content-Length': data.length } : {}),
      },
    }, (resp) => {
      const chunks = [];
      resp.on('data', (c) => chunks.push(c));
      resp.on('end', () => {
        const bytes = Buffer.concat(chunks);
        const text = bytes.toString('utf8');
        let json = null;
        try { json = text ? JSON.parse(text) : null; } catch (_) { /* not JSON */ }
        resolve({ status: resp.statusCode, json, text, type: resp.headers['content-type'] || '', body: bytes });
      });
      resp.on('error', reject);
    });
    req.on('error', reject);
    req.setTimeout(60000, () => req.destroy(new Error(`no answer to ${method} ${route}`)));
    req.end(data || undefined);
  });
}

// One request with Basic as admin.
export function restCall(port, password, method, route, body) {
  return apiRequest(port, { Authorization: basic(password) }, method, route, body);
}

// The API key of a service in `world` (the hex text of "apikey").
export function apiKey(world) {
  return fs.readFileSync(path.join(world.dir, 'config', 'apikey'), 'utf8').trim();
}

// Replaces the initial password of a service just started, as an operator
// does at the first start.
export async function replaceInitialPassword(world, port, password) {
  const initial = initialPassword(world);
  const r = await restCall(port, initial, 'PUT', '/system/password', { currentPassword: initial, newPassword: password });
  assert.equal(r.json?.successful, true, `password change: ${r.text}`);
}

// Resolves once the child process has ended.
export async function ended(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  await new Promise((r) => child.on('exit', r));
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
