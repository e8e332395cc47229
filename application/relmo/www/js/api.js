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
// the address, and keep it locked out for everyone there.
let refused = null;
function refusesCredentials(status, message) {
  return status === 401 || (status === 429 && !/busy/i.test(message || ''));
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

async function errorText(resp) {
  return replyMessage(await resp.text().catch(() => ''), resp.status, resp.statusText);
}

async function call(method, path, { body, as = 'json' } = {}) {
  if (refused) throw new ApiError(refused.status, refused.message, path);
  const init = {
    method,
    headers: { 'X-Requested-With': 'XMLHttpRequest' },
    credentials: 'same-origin',
    cache: 'no-store',
  };
  if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  let resp;
  try {
    resp = await fetch(BASE + path, init);
  } catch (e) {
    const error = new ApiError(0, 'The service cannot be reached.', path);
    error.unreachable = true;
    throw error;
  }
  if (!resp.ok) {
    const message = await errorText(resp);
    if (refusesCredentials(resp.status, message) && !refused) refused = { status: resp.status, message };
    throw new ApiError(resp.status, message, path);
  }
  if (as === 'blob') return resp.blob();
  const text = await resp.text();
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
    call('PUT', '/system/password', { body: { currentPassword, newPassword } }),
  settings: () => call('GET', '/settings'),
  setSettings: (rec) => call('PUT', '/settings', { body: rec, as: 'text' }),
  sources: () => call('GET', '/sources'),
  favorites: () => call('GET', '/favorites'),
  setFavorites: (list) => call('PUT', '/favorites', { body: list, as: 'text' }),
  timeConfig: () => call('GET', '/timeConfig'),
  setTimeConfig: (rec) => call('PUT', '/timeConfig', { body: rec, as: 'text' }),
  netDevices: () => call('GET', '/net/devices'),
  supportLog: () => call('GET', '/supportlog'),
  csvFiles: () => call('GET', '/csvFiles', { as: 'blob' }),
  debug: () => call('GET', '/debug'),
  setDebug: (rec) => call('PUT', '/debug', { body: rec, as: 'text' }),
  acceptEula: () => call('POST', '/acceptEula', { as: 'text' }),
};

// Upload with progress: XMLHttpRequest is the one browser API that reports
// upload progress. Resolves on 200, rejects with an ApiError otherwise.
export function upload(file, onProgress) {
  return new Promise((resolve, reject) => {
    if (refused) { reject(new ApiError(refused.status, refused.message, '/upload')); return; }
    const xhr = new XMLHttpRequest();
    xhr.open('POST', BASE + '/upload');
    xhr.setRequestHeader('X-Requested-With', 'XMLHttpRequest');
    xhr.upload.onprogress = (ev) => { if (ev.lengthComputable) onProgress(ev.loaded, ev.total); };
    xhr.onload = () => {
      if (xhr.status === 200) resolve();
      else {
        const text = (xhr.responseText || '').trim();
        reject(new ApiError(xhr.status, text ? replyMessage(text, xhr.status) : `upload failed (${xhr.status})`, '/upload'));
      }
    };
    xhr.onerror = () => reject(new ApiError(0, 'The upload was cut off.', '/upload'));
    xhr.onabort = () => reject(new ApiError(0, 'The upload was cancelled.', '/upload'));
    const form = new FormData();
    form.append('file', new Blob([file], { type: 'application/octet-stream' }), file.name);
    xhr.send(form);
  });
}
