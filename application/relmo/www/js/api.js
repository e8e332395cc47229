// Small client of the service's REST API (/v2). Every call returns parsed
// JSON (or text/blob where the route answers so) and throws an ApiError
// with the HTTP status and the service's message when the call fails.

export class ApiError extends Error {
  constructor(status, message, path) {
    super(message);
    this.status = status;
    this.path = path;
  }
}

const BASE = '/v2';

// Once the service refuses this window's credentials nothing more is sent:
// every further try with them would count as one more failed login against
// the address, and keep it locked out for everyone there. Calls already
// waiting in the browser for a connection are called off too.
let refused = null;
function refusesCredentials(status, message) {
  return status === 401 || (status === 429 && !/busy/i.test(message || ''));
}
// The service's answer to credentials it no longer takes because the
// password was changed a moment ago (not a wrong password).
export function passwordWasChanged(error) {
  return !!error && error.status === 401 && /password (was|has been) changed/i.test(error.message || '');
}

// Calls on the way, each with the means to call it off.
const inflight = new Set();
// While this window changes the password, nothing else is sent: a poll sent
// with the old password once the new one holds would be refused.
let held = false;

// Every call has a deadline: a service that holds the connection without
// answering (a hung host, a proxy) is as far away as one that refuses it.
// A change gets longer than a read: storing and applying it may take the
// service a moment, and "not known to be saved" said too early is a false
// alarm about the one thing the operator did. The support log and the
// statistics archive are gathered first, and a password change hashes:
// they get longer still.
const READ_MS = 5000;
const WRITE_MS = 10000;
const LONG_MS = 60000;
// An upload ends when no byte has gone out, or no answer come, for this long.
const UPLOAD_STALL_MS = 60000;

// While the service cannot be reached, or does not answer, the window asks
// it at most once a second, one call at a time; every other call fails at
// once, as it would have. The first answer of any kind ends that, and the
// listeners hear it at once (so the pages poll again without waiting for
// their timers). They hear a change of the kind too: `why` is
// 'unreachable' (the connection fails) or 'silent' (no answer in time).
const PROBE_MS = 1000;
const link = { down: false, why: '', probing: false, nextProbe: 0, listeners: new Set() };
export function onReachability(fn) {
  link.listeners.add(fn);
  return () => link.listeners.delete(fn);
}
function setReachable(up, why = 'unreachable') {
  if (link.down === !up && (up || link.why === why)) return;
  link.down = !up;
  link.why = up ? '' : why;
  for (const fn of [...link.listeners]) {
    try { fn(up, link.why); } catch (e) { setTimeout(() => { throw e; }); }
  }
}
// What the service is while it is away, for the pages' texts.
export function linkReason() {
  return link.why === 'silent' ? 'is not answering' : 'cannot be reached';
}

// A change that was never sent says so: the page takes it back at once.
// One sent whose connection failed, or whose deadline passed, may or may
// not have been stored (`unsure`): the page leaves it as the operator set it
// until the service's records say.
// The previews are asked for with PUT, but only read.
const isWrite = (method, path) => method !== 'GET' && path !== '/video/previews';
function unreachable(path, method = 'GET', sent = false, silent = false) {
  const write = isWrite(method, path);
  let message = silent ? 'The service is not answering.' : 'The service cannot be reached.';
  if (write && sent) message = silent ? 'Not known to be saved: the service did not answer in time.' : 'Not known to be saved: the connection to the service failed.';
  else if (write) message = `Not saved: the service ${linkReason()}.`;
  const error = new ApiError(0, message, path);
  error.unreachable = true;
  error.write = write;
  error.unsure = write && sent;
  return error;
}
// A call this window called off itself: nobody is told of it.
function calledOff(path) {
  const error = new ApiError(-1, 'Called off.', path);
  error.aborted = true;
  return error;
}
function refusal(path) {
  return new ApiError(refused.status, refused.message, path);
}

function abortAll() {
  for (const c of [...inflight]) c.abort();
}

// Nothing more goes out: the window was signed out (or changed the password).
export function stopAll(status = 401, message = '') {
  if (!refused) refused = { status, message };
  abortAll();
}
// Before this window changes the password: every call on the way is called
// off and none is sent until `release` (or `stopAll` once it has changed).
export function hold() {
  held = true;
  abortAll();
}
export function release() {
  held = false;
}

// The service's message in a failed reply: the `message` of a JSON body,
// else the text itself.
function replyMessage(text, status, statusText) {
  if (!text) return `${status} ${statusText || ''}`.trim();
  try {
    const body = JSON.parse(text);
    if (body && typeof body.message === 'string') return body.message;
  } catch (_) { /* plain text */ }
  return text.replace(/^Content-Type:[^\r\n]*\r?\n/i, '').trim();
}

// A refusal of a service busy checking other logins: how long to wait
// before asking again (its Retry-After, within 0.25..5 s), else null.
function busyFor(resp, text) {
  if (resp.status !== 429 || !/busy/i.test(replyMessage(text, resp.status, ''))) return null;
  const after = Number(resp.headers.get('Retry-After'));
  return Math.min(5000, Math.max(250, Number.isFinite(after) && after > 0 ? after * 1000 : 1000));
}

function operationAnswer(text) {
  try {
    const body = JSON.parse(text);
    return !!body && typeof body === 'object' && typeof body.successful === 'boolean';
  } catch (_) {
    return false;
  }
}

// A change not known to be saved carries what it sent (`body`): the page
// settles it against the record at `path` once the service answers.
async function call(method, path, options = {}) {
  try {
    return await send(method, path, options);
  } catch (e) {
    if (e instanceof ApiError && e.unsure) e.body = options.body;
    throw e;
  }
}

async function send(method, path, { body, as = 'json', passHold = false, deadline = isWrite(method, path) ? WRITE_MS : READ_MS } = {}) {
  if (refused) throw refusal(path);
  if (held && !passHold) throw calledOff(path);
  let probe = false;
  if (link.down) {
    // A change is never the probe: while the service cannot be reached it
    // is refused at once as not saved, never sent on the chance.
    if (method !== 'GET' || link.probing || Date.now() < link.nextProbe) throw unreachable(path, method);
    probe = true;
    link.probing = true;
  }
  const control = new AbortController();
  const init = {
    method,
    headers: { 'X-Requested-With': 'XMLHttpRequest' },
    credentials: 'same-origin',
    cache: 'no-store',
    signal: control.signal,
  };
  if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  inflight.add(control);
  let late = false;
  const timer = setTimeout(() => { late = true; control.abort(); }, deadline);
  // No answer in time: a read says the service is not answering.
  const tooLate = () => {
    link.nextProbe = Date.now() + PROBE_MS;
    if (!isWrite(method, path)) setReachable(false, 'silent');
    return unreachable(path, method, true, true);
  };
  let resp;
  let text;
  let blob;
  const started = Date.now();
  try {
    for (;;) {
      try {
        resp = await fetch(BASE + path, init);
      } catch (e) {
        if (late) throw tooLate();
        if (control.signal.aborted) throw calledOff(path);
        link.nextProbe = Date.now() + PROBE_MS;
        setReachable(false);
        throw unreachable(path, method, true);
      }
      setReachable(true);
      try {
        // The statistics archive is binary: read as it came, never as text.
        if (resp.ok && as === 'blob') blob = await resp.blob();
        else text = await resp.text();
      } catch (e) {
        if (late) throw tooLate();
        if (control.signal.aborted) throw calledOff(path);
        // Cut off half-way: the service went while it answered.
        throw unreachable(path, method, true);
      }
      // Busy checking other logins, the service did not look at the call:
      // it is asked again after the time it names, within the deadline.
      const wait = busyFor(resp, text);
      if (wait === null || Date.now() - started + wait >= deadline) break;
      await new Promise((r) => { setTimeout(r, wait); });
      if (late) throw tooLate();
      if (control.signal.aborted) throw calledOff(path);
    }
  } finally {
    clearTimeout(timer);
    inflight.delete(control);
    if (probe) link.probing = false;
  }
  if (!resp.ok) {
    const message = replyMessage(text, resp.status, resp.statusText);
    // The password change answers in its own record (`successful`), also
    // with 429 while the address is locked out after wrong current
    // passwords: that refuses the change, not this window's credentials,
    // which still pass.
    const answered = passHold && operationAnswer(text);
    if (!answered && refusesCredentials(resp.status, message)) stopAll(resp.status, message);
    const busy = busyFor(resp, text) !== null;
    const error = new ApiError(resp.status, busy && isWrite(method, path) ? `Not saved: ${message}` : message, path);
    error.answered = answered;
    error.busy = busy;
    if (busy) error.write = isWrite(method, path);
    throw error;
  }
  if (as === 'blob') return blob;
  if (as === 'text') return text;
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch (e) {
    throw new ApiError(resp.status, `The service sent a reply that is not JSON (${path}).`, path);
  }
}

const dev = (d) => `/video/device/${d}`;
const bank = (d, b) => `${dev(d)}/bank/${b}`;
const tile = (d, b, t) => `${bank(d, b)}/tile/${t}`;

export const api = {
  buildInfo: () => call('GET', '/buildInfo'),
  videoDevices: () => call('GET', '/video/devices'),
  setVideoDevice: (d, rec) => call('PUT', dev(d), { body: rec, as: 'text' }),
  setBank: (d, b, rec) => call('PUT', bank(d, b), { body: rec, as: 'text' }),
  setTile: (d, b, t, rec) => call('PUT', tile(d, b, t), { body: rec, as: 'text' }),
  previews: (coords) => call('PUT', '/video/previews', { body: coords }),
  peaks: () => call('GET', '/audio/peaks'),
  tileStatus: () => call('GET', '/status/tiles'),
  status: () => call('GET', '/status'),
  systemStatus: () => call('GET', '/system/status'),
  systemConfig: () => call('GET', '/system/config'),
  setSystemConfig: (rec) => call('PUT', '/system/config', { body: rec, as: 'text' }),
  setPassword: (currentPassword, newPassword) =>
    call('PUT', '/system/password', { body: { currentPassword, newPassword }, passHold: true, deadline: LONG_MS }),
  settings: () => call('GET', '/settings'),
  setSettings: (rec) => call('PUT', '/settings', { body: rec, as: 'text' }),
  sources: () => call('GET', '/sources'),
  favorites: () => call('GET', '/favorites'),
  setFavorites: (list) => call('PUT', '/favorites', { body: list, as: 'text' }),
  timeConfig: () => call('GET', '/timeConfig'),
  setTimeConfig: (rec) => call('PUT', '/timeConfig', { body: rec, as: 'text' }),
  netDevices: () => call('GET', '/net/devices'),
  supportLog: () => call('GET', '/supportlog', { deadline: LONG_MS }),
  csvFiles: () => call('GET', '/csvFiles', { as: 'blob', deadline: LONG_MS }),
  debug: () => call('GET', '/debug'),
  setDebug: (rec) => call('PUT', '/debug', { body: rec, as: 'text' }),
  acceptEula: () => call('POST', '/acceptEula', { as: 'text' }),
  // The record a change was sent to (its path as the change's), read back.
  record: (path) => call('GET', path),
};

// Upload with progress: XMLHttpRequest is the one browser API that reports
// upload progress. Resolves on 200, rejects with an ApiError otherwise.
export function upload(file, onProgress) {
  return new Promise((resolve, reject) => {
    if (refused) { reject(refusal('/upload')); return; }
    const xhr = new XMLHttpRequest();
    xhr.open('POST', BASE + '/upload');
    xhr.setRequestHeader('X-Requested-With', 'XMLHttpRequest');
    // A large package takes as long as the link needs: the deadline is
    // for a transfer that stands still, started again by every step.
    let stalled = false;
    let timer = 0;
    const wait = () => {
      clearTimeout(timer);
      timer = setTimeout(() => { stalled = true; xhr.abort(); }, UPLOAD_STALL_MS);
    };
    xhr.onloadend = () => clearTimeout(timer);
    xhr.upload.onprogress = (ev) => { wait(); if (ev.lengthComputable) onProgress(ev.loaded, ev.total); };
    xhr.onload = () => {
      if (xhr.status === 200) resolve();
      else {
        const text = (xhr.responseText || '').trim();
        reject(new ApiError(xhr.status, text ? replyMessage(text, xhr.status) : `upload failed (${xhr.status})`, '/upload'));
      }
    };
    xhr.onerror = () => reject(new ApiError(0, 'The upload was cut off.', '/upload'));
    xhr.onabort = () => reject(new ApiError(0, stalled
      ? 'Not known to be stored: the upload stood still and the service did not answer in time.'
      : 'The upload was cancelled.', '/upload'));
    const form = new FormData();
    form.append('file', new Blob([file], { type: 'application/octet-stream' }), file.name);
    wait();
    xhr.send(form);
  });
}
