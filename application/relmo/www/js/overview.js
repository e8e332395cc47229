// The overview: every card with its banks and tiles, live previews, audio
// meters and channel status; card, bank and tile settings changed in place.
import { api } from './api.js';
import { el, clear, select, field } from './dom.js';
import * as L from './labels.js';

const PREVIEW_MS = 250;
const PEAKS_MS = 150;
const STATUS_MS = 1000;
const DEVICES_MS = 5000;
const FLOOR_DB = -99;
const METER_RANGE_DB = 60;

// Tiles a bank mode leaves without a channel of their own.
function tileRole(mode, t) {
  if (mode === 'BankMode4K') return t === 0 ? '4K' : 'part of the 4K channel';
  if (mode === 'BankModeVideoPlusKey') return t % 2 === 0 ? 'video + key' : 'key of the channel before';
  return null;
}
// The name a channel publishes under while the operator has set none.
function defaultName(tile, mode) {
  if (mode === 'BankMode4K') return tile.default4kDescription || '';
  if (mode === 'BankModeVideoPlusKey') return tile.defaultVpkDescription || '';
  return tile.defaultHdDescription || '';
}
function tileActive(mode, t) {
  if (mode === 'BankMode4K') return t === 0;
  if (mode === 'BankModeVideoPlusKey') return t % 2 === 0;
  return true;
}

export class Overview {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.tiles = new Map();   // "d/b/t" -> { img, meters, status, tc, live, rec }
    this.devices = [];
    this.timers = [];
    this.busy = { previews: false, peaks: false, status: false };
    this.sourceNames = [];
    this.channels = 16;
  }

  async start() {
    clear(this.root);
    this.root.append(el('h1', { text: 'Overview' }));
    this.grid = el('div', { class: 'devices', id: 'devices' });
    this.root.append(this.grid);
    await this.reload(true);
    this.timers.push(setInterval(() => this.pollPreviews(), PREVIEW_MS));
    this.timers.push(setInterval(() => this.pollPeaks(), PEAKS_MS));
    this.timers.push(setInterval(() => this.pollStatus(), STATUS_MS));
    this.timers.push(setInterval(() => this.reload(false), DEVICES_MS));
    this.pollStatus();
  }

  stop() {
    this.timers.forEach(clearInterval);
    this.timers = [];
  }

  // Rebuild when the stored configuration changed, unless the operator is
  // editing a field of the overview right now. A change of the source list
  // or of the audio channel count only updates the drop-downs and meters in
  // place, so that an open settings panel stays open.
  async reload(force) {
    let devices, sources, settings;
    try {
      [devices, sources, settings] = await Promise.all([
        api.videoDevices(), api.sources().catch(() => []), api.settings().catch(() => null)]);
    } catch (e) {
      this.app.failed(e);
      return;
    }
    const names = [...new Set((Array.isArray(sources) ? sources : []).map((s) => s && s.name).filter(Boolean))];
    names.sort(L.naturalCompare);
    const channels = Number(settings && settings.audio && settings.audio.maxChannels);
    if (Number.isInteger(channels) && channels > 0 && channels !== this.channels) {
      this.channels = channels;
      for (const x of this.tiles.values()) clear(x.meters);
    }
    this.sourceNames = names;
    this.updateSourceSelects();
    const key = JSON.stringify(devices);
    if (!force && (key === this.lastKey || this.root.contains(document.activeElement) && document.activeElement.matches('input, select'))) return;
    this.lastKey = key;
    this.devices = Array.isArray(devices) ? devices : [];
    this.render();
  }

  render() {
    // Settings panels the operator has open stay open across the rebuild.
    const open = new Set([...this.grid.querySelectorAll('details.tile-more[open]')].map((n) => n.dataset.key));
    clear(this.grid);
    this.tiles.clear();
    if (this.devices.length === 0) {
      this.grid.append(el('p', { class: 'empty', text: 'No video card was found.' }));
      return;
    }
    this.devices.forEach((dev, d) => this.grid.append(this.renderDevice(dev, d)));
    for (const node of this.grid.querySelectorAll('details.tile-more')) if (open.has(node.dataset.key)) node.open = true;
  }

  // A drop-down the operator is in is left alone until the next poll.
  updateSourceSelects() {
    const names = JSON.stringify(this.sourceNames);
    for (const x of this.tiles.values()) {
      if (!x.source || x.source.dataset.names === names || document.activeElement === x.source) continue;
      const current = x.source.value;
      clear(x.source).append(...this.sourceOptions(current).map(([v, text]) => el('option', { value: v, text, selected: v === current })));
      x.source.value = current;
      x.source.dataset.names = names;
    }
  }

  // Card and bank changes (and the global ones on the system page) restart
  // engines: the banner says so until they are back.
  async change(what, fn, { reconfigures = false } = {}) {
    const done = reconfigures ? this.app.startReconfigure(`changing ${what}`) : null;
    let accepted = false;
    try {
      await fn();
      accepted = true;
    } catch (e) {
      this.app.failed(e, `Could not change ${what}`);
    }
    if (done) done(accepted);
    this.reload(true);
  }

  renderDevice(dev, d) {
    const dir = dev.direction || 'DirectionSdiToNdi';
    const head = el('div', { class: 'device-head' },
      el('h2', { text: `Card ${d + 1}` }),
      el('span', { class: 'badge', text: L.labelOf(L.DIRECTIONS, dir) }),
      el('div', { class: 'controls' },
        field('Direction', select(L.DIRECTIONS, dir, (v) => this.change('the direction', () => api.setVideoDevice(d, { direction: v }), { reconfigures: true }), `Card ${d + 1} direction`)),
        field('Rate', select(L.RATE_TYPES, dev.rateType || 'NTSC Fractional', (v) => this.change('the rate', () => api.setVideoDevice(d, { rateType: v }), { reconfigures: true }), `Card ${d + 1} rate`)),
        field('Genlock', select(L.GENLOCK, dev.genlockSource || 'GenlockSourceFreerun', (v) => this.change('the genlock source', () => api.setVideoDevice(d, { genlockSource: v }), { reconfigures: true }), `Card ${d + 1} genlock`))));
    const banks = (dev.banks || []).map((bank, b) => this.renderBank(bank, d, b, dir));
    return el('section', { class: 'device', dataset: { device: d } }, head, ...banks);
  }

  renderBank(bank, d, b, dir) {
    const mode = bank.mode || 'BankModeChannel';
    const head = el('div', { class: 'bank-head' },
      el('h3', { text: `Bank ${b + 1}` }),
      field('Mode', select(L.BANK_MODES, mode, (v) => this.change('the bank mode', () => api.setBank(d, b, { mode: v }), { reconfigures: true }), `Card ${d + 1} bank ${b + 1} mode`)),
      dir === 'DirectionNdiToSdi'
        ? field('Buffer', select(L.BUFFER_LEVELS, bank.ndiBufferLevel || 'BankBufferLevelStandard', (v) => this.change('the buffer level', () => api.setBank(d, b, { ndiBufferLevel: v }), { reconfigures: true }), `Card ${d + 1} bank ${b + 1} buffer`))
        : null);
    const tiles = (bank.tiles || []).map((tile, t) => this.renderTile(tile, d, b, t, mode, dir));
    return el('div', { class: 'bank' }, head, el('div', { class: 'tiles' }, tiles));
  }

  renderTile(tile, d, b, t, mode, dir) {
    const active = tileActive(mode, t);
    const role = tileRole(mode, t);
    const key = `${d}/${b}/${t}`;
    const img = el('img', { class: 'preview', alt: `Preview of card ${d + 1} bank ${b + 1} tile ${t + 1}` });
    const meters = el('div', { class: 'meters', 'aria-label': 'Audio levels' });
    const status = el('div', { class: 'tile-status' });
    const tc = el('span', { class: 'timecode', text: '--:--:--:--' });
    const live = el('span', { class: 'live off', text: 'idle' });
    const enabled = tile.enabled !== false;

    const nameControl = dir === 'DirectionNdiToSdi'
      ? this.sourceSelect(tile.ndiSource || '', (v) => this.change('the source', () => api.setTile(d, b, t, { ndiSource: v })), `Source of card ${d + 1} bank ${b + 1} tile ${t + 1}`)
      : el('input', {
          type: 'text', value: tile.description || '', maxlength: '128', placeholder: defaultName(tile, mode),
          'aria-label': `NDI name of card ${d + 1} bank ${b + 1} tile ${t + 1}`,
          onchange: (e) => this.change('the NDI name', () => api.setTile(d, b, t, { description: e.target.value })),
        });

    const more = el('details', { class: 'tile-more', dataset: { key } }, el('summary', { text: 'Settings' }),
      this.tileSettings(tile, d, b, t, dir));

    const card = el('article', {
      class: `tile${active ? '' : ' inactive'}${enabled ? '' : ' disabled'}`,
      dataset: { device: d, bank: b, tile: t },
    },
      el('header', {},
        el('span', { class: 'tile-name', text: `${t + 1}` }),
        role ? el('span', { class: 'role', text: role }) : null,
        live,
        el('label', { class: 'switch' },
          el('input', { type: 'checkbox', checked: enabled, 'aria-label': `Enable card ${d + 1} bank ${b + 1} tile ${t + 1}`,
            onchange: (e) => this.change('the channel', () => api.setTile(d, b, t, { enabled: e.target.checked })) }),
          el('span', { text: 'on' }))),
      el('div', { class: 'picture' }, img, meters),
      el('div', { class: 'tile-line' }, tc),
      status,
      field(dir === 'DirectionNdiToSdi' ? 'NDI source' : 'NDI name', nameControl),
      more);
    if (dir === 'DirectionNdiToSdi') nameControl.dataset.names = JSON.stringify(this.sourceNames);
    this.tiles.set(key, { d, b, t, img, meters, status, tc, live, active, enabled, dir, card,
      source: dir === 'DirectionNdiToSdi' ? nameControl : null });
    return card;
  }

  sourceSelect(current, onChange, label) {
    return select(this.sourceOptions(current), current, onChange, label);
  }

  // The sources in the operator's order; the chosen one stays listed while it
  // is off the network.
  sourceOptions(current) {
    const names = current && !this.sourceNames.includes(current) ? [...this.sourceNames, current] : [...this.sourceNames];
    names.sort(L.naturalCompare);
    return [['', '— none —'], ...names.map((n) => [n, n])];
  }

  tileSettings(tile, d, b, t, dir) {
    const set = (what, rec) => this.change(what, () => api.setTile(d, b, t, rec));
    const check = (label, key) => el('label', { class: 'check' },
      el('input', { type: 'checkbox', checked: !!tile[key], onchange: (e) => set(label, { [key]: e.target.checked }) }),
      el('span', { text: label }));
    const rows = [
      check('Video', 'videoEnabled'),
      check('Audio', 'audioEnabled'),
      field('Audio reference', select(L.REF_LEVELS, tile.audioReferenceLevel || 'AudioReferenceLevel0dB', (v) => set('the audio reference', { audioReferenceLevel: v }), 'Audio reference level')),
    ];
    if (dir === 'DirectionNdiToSdi') {
      rows.push(
        check('Frame synchroniser', 'frameSyncEnabled'),
        field('Picture', select(L.CONVERT, tile.ndiInVideoConvertChoice || 'VideoConvertActual', (v) => set('the picture fit', { ndiInVideoConvertChoice: v }), 'Picture fit')),
        field('Timecode', select(L.NDI_IN_TC, tile.ndiInTimecode || 'NdiInTimecodeNonDrop', (v) => set('the timecode', { ndiInTimecode: v }), 'NDI timecode')),
        check('Test pattern', 'testPatternEnabled'),
        field('Pattern', select(L.TEST_PATTERNS, tile.testPatternChoice || 'TestPatternBars100', (v) => set('the test pattern', { testPatternChoice: v }), 'Test pattern')));
    } else {
      rows.push(
        field('NDI pixels', select(L.NDI_OUT_FORMATS, tile.ndiOutPixelFormat || 'NdiOutPixelFormat8BitUYVY', (v) => set('the NDI pixel format', { ndiOutPixelFormat: v }), 'NDI pixel format')),
        field('Timecode from', select(L.TC_SOURCES, tile.sdiInTimecodeSource || 'SdiInTimecodeSourceAuto', (v) => set('the timecode source', { sdiInTimecodeSource: v }), 'Timecode source')));
    }
    return el('div', { class: 'settings-grid' }, rows);
  }

  visibleTiles() {
    return [...this.tiles.values()].filter((x) => x.active && x.enabled);
  }

  async pollPreviews() {
    if (this.busy.previews || document.hidden) return;
    const tiles = this.visibleTiles();
    if (tiles.length === 0) return;
    this.busy.previews = true;
    try {
      const list = await api.previews(tiles.map(({ d, b, t }) => ({ deviceIdx: d, bankIdx: b, tileIdx: t })));
      for (const p of Array.isArray(list) ? list : []) {
        const x = this.tiles.get(`${p.deviceIdx || 0}/${p.bankIdx || 0}/${p.tileIdx || 0}`);
        if (!x) continue;
        const data = typeof p.data === 'string' ? p.data.replace('base64, ', 'base64,') : '';
        if (data.startsWith('data:image/jpeg;base64,')) {
          if (x.img.getAttribute('src') !== data) x.img.src = data;
        } else {
          x.img.removeAttribute('src');
        }
        if (p.timecode) x.tc.textContent = p.timecode;
      }
    } catch (e) {
      this.app.failed(e, 'Previews');
    } finally {
      this.busy.previews = false;
    }
  }

  async pollPeaks() {
    if (this.busy.peaks || document.hidden) return;
    this.busy.peaks = true;
    try {
      const list = await api.peaks();
      for (const p of Array.isArray(list) ? list : []) {
        const x = this.tiles.get(`${p.deviceIdx || 0}/${p.bankIdx || 0}/${p.tileIdx || 0}`);
        if (x) drawMeters(x.meters, Array.isArray(p.data) ? p.data.slice(0, this.channels) : []);
      }
    } catch (e) {
      this.app.failed(e, 'Audio levels');
    } finally {
      this.busy.peaks = false;
    }
  }

  async pollStatus() {
    if (this.busy.status) return;
    this.busy.status = true;
    try {
      const list = await api.tileStatus();
      for (const s of Array.isArray(list) ? list : []) {
        const x = this.tiles.get(`${s.deviceIdx || 0}/${s.bankIdx || 0}/${s.tileIdx || 0}`);
        if (x && !x.enabled) clearTileStatus(x);
        else if (x) showTileStatus(x, s);
      }
    } catch (e) {
      this.app.failed(e, 'Channel status');
    } finally {
      this.busy.status = false;
    }
  }
}

function drawMeters(box, values) {
  if (box.children.length !== values.length) {
    clear(box);
    values.forEach(() => box.append(el('div', { class: 'meter' }, el('div', { class: 'fill' }))));
  }
  values.forEach((db, i) => {
    const meter = box.children[i];
    const silent = typeof db !== 'number' || db <= FLOOR_DB;
    const level = silent ? 0 : Math.max(0, Math.min(1, (db + METER_RANGE_DB) / METER_RANGE_DB));
    meter.firstChild.style.height = `${(level * 100).toFixed(1)}%`;
    meter.classList.toggle('silent', silent);
    meter.classList.toggle('hot', !silent && db > -6);
    meter.title = silent ? `channel ${i + 1}: silence` : `channel ${i + 1}: ${db.toFixed(1)} dB`;
    meter.dataset.db = silent ? 'silence' : db.toFixed(1);
  });
}

// A channel switched off has no status: nothing of its last run stays.
function clearTileStatus(x) {
  x.live.textContent = 'off';
  x.live.className = 'live off';
  x.card.dataset.live = 'false';
  clear(x.status);
  x.tc.textContent = '--:--:--:--';
  x.img.removeAttribute('src');
}

function showTileStatus(x, s) {
  const fmt = x.dir === 'DirectionNdiToSdi' ? s.ndiVideoFormat : s.sdiVideoFormat;
  // A source the card cannot play at its rate is connected but not live:
  // the tile says why instead of "no signal".
  const warning = x.enabled && x.dir === 'DirectionNdiToSdi' ? (s.ndiInputWarning || '') : '';
  const isLive = x.enabled && !!fmt && !warning;
  x.live.textContent = warning ? 'rate mismatch' : isLive ? 'live' : (x.enabled ? 'no signal' : 'off');
  x.live.className = `live ${warning ? 'warn' : isLive ? 'on' : 'off'}`;
  x.card.dataset.live = isLive ? 'true' : 'false';
  x.card.classList.toggle('has-warning', !!warning);
  const parts = [];
  if (s.sdiVideoFormat) parts.push(`SDI ${s.sdiVideoFormat}`);
  if (s.ndiVideoFormat) parts.push(`NDI ${s.ndiVideoFormat}`);
  if (typeof s.framesDropped === 'number') parts.push(`dropped ${s.framesDropped}`);
  if (typeof s.bufferLevel === 'number' && x.dir === 'DirectionNdiToSdi') parts.push(`buffer ${s.bufferLevel}`);
  clear(x.status).append(el('span', { text: parts.join(' · ') || '—' }));
  if (warning) x.status.append(el('div', { class: 'warning tile-warning', role: 'alert', text: warning }));
  if (s.timecode) x.tc.textContent = s.timecode;
}
