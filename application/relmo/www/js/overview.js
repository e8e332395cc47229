// The overview: every card with its banks and tiles, live previews, audio
// meters and channel status; card, bank and tile settings changed in place.
import { api } from './api.js';
import { el, clear, select, field, toast, pending, PollingPage } from './dom.js';
import * as L from './labels.js';

const PREVIEW_MS = 250;
const PEAKS_MS = 150;
const STATUS_MS = 1000;
const DEVICES_MS = 5000;
// The source list is read more often than the cards: a source that left the
// network is marked offline in the drop-downs within a second of the
// service's discovery noticing.
const SOURCES_MS = 1000;
const FLOOR_DB = -99;
const METER_RANGE_DB = 60;
// A channel whose frame count has not moved for this long shows no frames.
const STALE_MS = 2000;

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
// The tiles the service measures every audio channel of: the slot indices
// listed in the settings, read as the service reads them (an empty or
// non-numeric item is slot 0, so an empty text selects slot 0).
function selectedSlots(text) {
  return new Set(String(text || '').split(',').map((p) => p.trim()).map((p) => (/^[+-]?\d+$/.test(p) ? Number(p) : 0)));
}
// The pair a tile that is not selected is measured on.
function monitoredPair(settings) {
  const p = Number(settings && settings.audio && settings.audio.monitorPairIndex);
  const first = Math.min(Math.max(2 * (Number.isInteger(p) ? p : 0), 0), 14);
  return [first, first + 1];
}
function clockTime(when) {
  const d = when instanceof Date ? when : new Date(when);
  return Number.isNaN(d.getTime()) ? '' : d.toLocaleTimeString();
}
// The kind of a channel warning, for its short label.
function warningLabel(text) {
  if (/^Incompatible rate/.test(text)) return 'rate mismatch';
  if (/^Incompatible format/.test(text)) return 'format mismatch';
  if (/^No video/.test(text)) return 'no frames';
  return 'warning';
}

export class Overview extends PollingPage {
  constructor(root, app) {
    super(root, app);
    this.tiles = new Map();   // "d/b/t" -> { img, meters, status, tc, live, rec }
    this.devices = [];
    this.busy = { previews: false, peaks: false, status: false, sources: false };
    this.sourceNames = [];
    this.offlineNames = new Set();
    this.channels = 16;
    this.selected = new Set([0]);
    this.pair = [0, 1];
    // Changes sent and not yet answered: the page is not rebuilt under them.
    this.pendingChanges = 0;
  }

  async start() {
    clear(this.root);
    this.root.append(el('h1', { text: 'Overview' }));
    this.grid = el('div', { class: 'devices', id: 'devices' }, el('p', { class: 'hint loading', text: 'Loading…' }));
    this.root.append(this.grid);
    await this.reload(true);
    this.timers.push(setInterval(() => this.pollPreviews(), PREVIEW_MS));
    this.timers.push(setInterval(() => this.pollPeaks(), PEAKS_MS));
    this.timers.push(setInterval(() => this.pollStatus(), STATUS_MS));
    this.timers.push(setInterval(() => this.reload(false), DEVICES_MS));
    this.timers.push(setInterval(() => this.pollSources(), SOURCES_MS));
    this.pollStatus();
  }

  // The service went away: no tile goes on with what it said before. Back:
  // the tiles ask at once.
  reachability(up) {
    if (this.stopped) return;
    if (up) { this.pollStatus(); return; }
    for (const x of this.tiles.values()) if (x.active && x.enabled) showUnknown(x);
  }

  // Rebuild when the stored configuration changed, unless the operator is
  // editing a field of the overview right now. A change of the source list
  // or of the audio channel count only updates the drop-downs and meters in
  // place, so that an open settings panel stays open.
  async reload(force) {
    if (!force && this.busy.reload) return;
    this.busy.reload = true;
    let devices, sources, settings;
    try {
      [devices, sources, settings] = await Promise.all([
        api.videoDevices(), api.sources().catch(() => []), api.settings().catch(() => null)]);
    } catch (e) {
      this.app.failed(e);
      return;
    } finally {
      this.busy.reload = false;
    }
    if (this.stopped) return;
    const channels = Number(settings && settings.audio && settings.audio.maxChannels);
    if (Number.isInteger(channels) && channels > 0 && channels !== this.channels) {
      this.channels = channels;
      for (const x of this.tiles.values()) clear(x.meters);
    }
    if (settings) {
      this.selected = selectedSlots(settings.selectedIndicies);
      this.pair = monitoredPair(settings);
    }
    this.applySources(sources);
    const key = JSON.stringify(devices);
    if (!force && (key === this.lastKey || this.pendingChanges > 0
      || this.root.contains(document.activeElement) && document.activeElement.matches('input, select'))) return;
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

  async pollSources() {
    if (this.busy.sources || document.hidden) return;
    this.busy.sources = true;
    try {
      this.applySources(await api.sources());
    } catch (e) {
      this.app.failed(e, 'NDI sources');
    } finally {
      this.busy.sources = false;
    }
  }

  // The service marks a listed source offline as soon as its discovery no
  // longer sees it (this service's own former outputs too), and when its
  // probe reached no sender; a source a tile of this service plays live
  // answers, whatever the last probe found.
  applySources(sources) {
    const list = (Array.isArray(sources) ? sources : []).filter((s) => s && s.name);
    const names = [...new Set(list.map((s) => s.name))];
    names.sort(L.naturalCompare);
    const newest = Math.max(0, ...list.map((s) => Date.parse(s.lastSeenTimestamp || '') || 0));
    const onNetwork = (s) => (Date.parse(s.lastSeenTimestamp || '') || 0) >= newest;
    const played = new Set([...this.tiles.values()]
      .filter((x) => x.source && x.card.dataset.live === 'true').map((x) => x.source.value));
    this.sourceNames = names;
    this.offlineNames = new Set(list.filter((s) => s.online === false && !(onNetwork(s) && played.has(s.name))).map((s) => s.name));
    this.updateSourceSelects();
  }

  // A drop-down the operator is in is left alone until the next poll.
  updateSourceSelects() {
    const names = JSON.stringify([this.sourceNames, [...this.offlineNames]]);
    for (const x of this.tiles.values()) {
      if (!x.source || x.source.dataset.names === names || document.activeElement === x.source) continue;
      const current = x.source.value;
      clear(x.source).append(...this.sourceOptions(current).map(([v, text]) => el('option', { value: v, text, selected: v === current })));
      x.source.value = current;
      x.source.dataset.names = names;
    }
  }

  // Card and bank changes (and the global ones on the system page) restart
  // engines: the banner says so until they are back. The control reads as
  // pending until the service has answered; the toast says what changed.
  async change(what, fn, { reconfigures = false, saved, control } = {}) {
    const done = reconfigures ? this.app.startReconfigure(`changing ${what}`) : null;
    let accepted = false;
    this.pendingChanges += 1;
    try {
      await pending(control, fn());
      accepted = true;
      // The operator sees that the service took it, and what it took.
      toast(saved || `Saved ${what}.`, 'info');
    } catch (e) {
      this.app.failed(e, `Could not change ${what}`);
    } finally {
      this.pendingChanges -= 1;
    }
    if (done) done(accepted);
    if (!this.stopped) this.reload(true);
  }

  renderDevice(dev, d) {
    const dir = dev.direction || 'DirectionSdiToNdi';
    const head = el('div', { class: 'device-head' },
      el('h2', { text: `Card ${d + 1}` }),
      el('span', { class: 'badge', text: L.labelOf(L.DIRECTIONS, dir) }),
      el('div', { class: 'controls' },
        field('Direction', select(L.DIRECTIONS, dir, (v, node) => this.change('the direction', () => api.setVideoDevice(d, { direction: v }),
          { reconfigures: true, control: node, saved: `Card ${d + 1} direction: ${L.labelOf(L.DIRECTIONS, v)}` }), `Card ${d + 1} direction`)),
        field('Rate', select(L.RATE_TYPES, dev.rateType || 'NTSC Fractional', (v, node) => this.change('the rate', () => api.setVideoDevice(d, { rateType: v }),
          { reconfigures: true, control: node, saved: `Card ${d + 1} rate: ${L.labelOf(L.RATE_TYPES, v)}` }), `Card ${d + 1} rate`)),
        field('Genlock', select(L.GENLOCK, dev.genlockSource || 'GenlockSourceFreerun', (v, node) => this.change('the genlock source', () => api.setVideoDevice(d, { genlockSource: v }),
          { reconfigures: true, control: node, saved: `Card ${d + 1} genlock: ${L.labelOf(L.GENLOCK, v)}` }), `Card ${d + 1} genlock`))));
    const banks = (dev.banks || []).map((bank, b) => this.renderBank(bank, d, b, dir));
    return el('section', { class: 'device', dataset: { device: d } }, head, ...banks);
  }

  renderBank(bank, d, b, dir) {
    const mode = bank.mode || 'BankModeChannel';
    const head = el('div', { class: 'bank-head' },
      el('h3', { text: `Bank ${b + 1}` }),
      field('Mode', select(L.BANK_MODES, mode, (v, node) => this.change('the bank mode', () => api.setBank(d, b, { mode: v }),
        { reconfigures: true, control: node, saved: `Card ${d + 1} bank ${b + 1} mode: ${L.labelOf(L.BANK_MODES, v)}` }), `Card ${d + 1} bank ${b + 1} mode`)),
      dir === 'DirectionNdiToSdi'
        ? field('Buffer', select(L.BUFFER_LEVELS, bank.ndiBufferLevel || 'BankBufferLevelStandard', (v, node) => this.change('the buffer level', () => api.setBank(d, b, { ndiBufferLevel: v }),
          { reconfigures: true, control: node, saved: `Card ${d + 1} bank ${b + 1} buffer: ${L.labelOf(L.BUFFER_LEVELS, v)}` }), `Card ${d + 1} bank ${b + 1} buffer`))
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
    // Until its first status has come the tile says it waits for it.
    const status = el('div', { class: 'tile-status' }, el('span', { class: 'loading', text: 'Loading…' }));
    const tc = el('span', { class: 'timecode', text: '--:--:--:--' });
    // Nothing is known of the channel until its first status arrives.
    const live = el('span', { class: 'live unknown', text: '…' });
    const enabled = tile.enabled !== false;
    const switchText = el('span', { text: enabled ? 'on' : 'off' });

    const place = `Card ${d + 1} bank ${b + 1} tile ${t + 1}`;
    const nameControl = dir === 'DirectionNdiToSdi'
      ? this.sourceSelect(tile.ndiSource || '', (v, node) => this.change('the source', () => api.setTile(d, b, t, { ndiSource: v }),
        { control: node, saved: `${place} source: ${v || 'none'}` }), `Source of card ${d + 1} bank ${b + 1} tile ${t + 1}`)
      : el('input', {
          type: 'text', value: tile.description || '', maxlength: '128', placeholder: defaultName(tile, mode),
          'aria-label': `NDI name of card ${d + 1} bank ${b + 1} tile ${t + 1}`,
          onchange: (e) => this.change('the NDI name', () => api.setTile(d, b, t, { description: e.target.value }), {
            control: e.target,
            saved: e.target.value ? `${place} NDI name: ${e.target.value}` : `${place} NDI name: the default (${defaultName(tile, mode) || 'none'})`,
          }),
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
            onchange: (e) => {
              switchText.textContent = e.target.checked ? 'on' : 'off';
              this.change('the channel', () => api.setTile(d, b, t, { enabled: e.target.checked }),
                { control: e.target, saved: `${place} switched ${e.target.checked ? 'on' : 'off'}` });
            } }),
          switchText)),
      el('div', { class: 'picture' }, img, meters),
      el('div', { class: 'tile-line' }, tc),
      status,
      field(dir === 'DirectionNdiToSdi' ? 'NDI source' : 'NDI name', nameControl),
      more);
    if (dir === 'DirectionNdiToSdi') nameControl.dataset.names = JSON.stringify([this.sourceNames, [...this.offlineNames]]);
    const banks = (this.devices[d] && this.devices[d].banks) || [];
    const perBank = ((banks[b] && banks[b].tiles) || []).length || 4;
    const slot = d * (banks.length || 2) * perBank + b * perBank + t;
    this.tiles.set(key, { d, b, t, slot, img, meters, status, tc, live, active, enabled, dir, card, switchText,
      source: dir === 'DirectionNdiToSdi' ? nameControl : null, seen: null });
    if (!active) showInactive(this.tiles.get(key), role);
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
    const gone = (n) => !this.sourceNames.includes(n) || this.offlineNames.has(n);
    return [['', '— none —'], ...names.map((n) => [n, gone(n) ? `${n} (offline)` : n])];
  }

  tileSettings(tile, d, b, t, dir) {
    const place = `Card ${d + 1} bank ${b + 1} tile ${t + 1}`;
    // The toast names the tile, the setting and its new value ("Video off").
    const set = (what, rec, control, said) => this.change(what, () => api.setTile(d, b, t, rec), { control, saved: `${place}: ${said}` });
    const check = (label, key) => el('label', { class: 'check' },
      el('input', { type: 'checkbox', checked: !!tile[key], onchange: (e) => set(label, { [key]: e.target.checked }, e.target, `${label} ${e.target.checked ? 'on' : 'off'}`) }),
      el('span', { text: label }));
    const choice = (label, what, table, value, key, aria) => field(label, select(table, value,
      (v, node) => set(what, { [key]: v }, node, `${label} ${L.labelOf(table, v)}`), aria));
    const rows = [
      check('Video', 'videoEnabled'),
      check('Audio', 'audioEnabled'),
      choice('Audio reference', 'the audio reference', L.REF_LEVELS, tile.audioReferenceLevel || 'AudioReferenceLevel0dB', 'audioReferenceLevel', 'Audio reference level'),
    ];
    if (dir === 'DirectionNdiToSdi') {
      rows.push(
        check('Frame synchroniser', 'frameSyncEnabled'),
        choice('Picture', 'the picture fit', L.CONVERT, tile.ndiInVideoConvertChoice || 'VideoConvertActual', 'ndiInVideoConvertChoice', 'Picture fit'),
        choice('Timecode', 'the timecode', L.NDI_IN_TC, tile.ndiInTimecode || 'NdiInTimecodeNonDrop', 'ndiInTimecode', 'NDI timecode'),
        check('Test pattern', 'testPatternEnabled'),
        choice('Pattern', 'the test pattern', L.TEST_PATTERNS, tile.testPatternChoice || 'TestPatternBars100', 'testPatternChoice', 'Test pattern'));
    } else {
      rows.push(
        choice('NDI pixels', 'the NDI pixel format', L.NDI_OUT_FORMATS, tile.ndiOutPixelFormat || 'NdiOutPixelFormat8BitUYVY', 'ndiOutPixelFormat', 'NDI pixel format'),
        choice('Timecode from', 'the timecode source', L.TC_SOURCES, tile.sdiInTimecodeSource || 'SdiInTimecodeSourceAuto', 'sdiInTimecodeSource', 'Timecode source'));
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
        if (p.timecode && x.card.dataset.live === 'true') x.tc.textContent = p.timecode;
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
        if (!x || !x.active) continue;
        // Levels of a channel that is not running now are not levels.
        const running = x.card.dataset.live === 'true';
        const all = this.selected.has(x.slot);
        const measured = (i) => running && (all || i === this.pair[0] || i === this.pair[1]);
        // One meter per channel the tile's output carries (its status says
        // how many); the stored count only until its first audio came.
        const count = Number.isInteger(x.audioChannels) && x.audioChannels > 0 ? x.audioChannels : this.channels;
        x.meters.dataset.channels = String(count);
        drawMeters(x.meters, Array.isArray(p.data) ? p.data.slice(0, count) : [], measured);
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
      const now = Date.now();
      for (const s of Array.isArray(list) ? list : []) {
        const x = this.tiles.get(`${s.deviceIdx || 0}/${s.bankIdx || 0}/${s.tileIdx || 0}`);
        if (!x || !x.active) continue;
        if (Number.isInteger(s.audioChannels)) x.audioChannels = s.audioChannels;
        if (!x.enabled) clearTileStatus(x);
        else showTileStatus(x, s, now, this.app.reconfiguring);
      }
    } catch (e) {
      // Whatever the tiles showed last is not known any more.
      if (e && e.status === 0) {
        for (const x of this.tiles.values()) if (x.active && x.enabled) showUnknown(x);
      }
      this.app.failed(e, 'Channel status');
    } finally {
      this.busy.status = false;
    }
  }
}

function drawMeters(box, values, measured = () => true) {
  if (box.children.length !== values.length) {
    clear(box);
    values.forEach(() => box.append(el('div', { class: 'meter' }, el('div', { class: 'fill' }))));
  }
  values.forEach((db, i) => {
    const meter = box.children[i];
    // -99 is both silence and "not measured": which one it is, the tile's
    // selection and the monitored pair tell.
    const unmeasured = !measured(i);
    const silent = !unmeasured && (typeof db !== 'number' || db <= FLOOR_DB);
    const level = silent || unmeasured ? 0 : Math.max(0, Math.min(1, (db + METER_RANGE_DB) / METER_RANGE_DB));
    meter.firstChild.style.height = `${(level * 100).toFixed(1)}%`;
    meter.classList.toggle('silent', silent);
    meter.classList.toggle('unmeasured', unmeasured);
    meter.classList.toggle('hot', !silent && !unmeasured && db > -6);
    const text = unmeasured ? 'not measured' : silent ? 'silence' : `${db.toFixed(1)} dB`;
    meter.title = `channel ${i + 1}: ${text}`;
    meter.dataset.db = unmeasured ? 'not measured' : silent ? 'silence' : db.toFixed(1);
  });
}

function setLive(x, text, kind, live) {
  x.live.textContent = text;
  x.live.className = `live ${kind}`;
  x.card.dataset.live = live;
  x.card.classList.toggle('stale', live !== 'true');
}

// A channel switched off has no status: nothing of its last run stays.
function clearTileStatus(x) {
  setLive(x, 'off', 'off', 'false');
  x.card.classList.remove('has-warning');
  clear(x.status);
  x.tc.textContent = '--:--:--:--';
  x.img.removeAttribute('src');
  x.seen = null;
}

// A tile that its bank's mode makes part of another channel publishes
// nothing of its own.
function showInactive(x, role) {
  setLive(x, 'no channel', 'off', 'false');
  clear(x.status).append(el('span', { text: role ? `${role[0].toUpperCase()}${role.slice(1)}: no channel of its own.` : 'No channel of its own.' }));
  x.tc.textContent = '--:--:--:--';
  x.img.removeAttribute('src');
}

// The service cannot be reached: nothing it said before still holds.
function showUnknown(x) {
  setLive(x, 'unknown', 'unknown', 'unknown');
  x.card.classList.remove('has-warning');
  clear(x.status).append(el('span', { text: 'Status unknown: the service cannot be reached.' }));
  x.seen = null;
}

function showTileStatus(x, s, now = Date.now(), reconfiguring = false) {
  const fmt = x.dir === 'DirectionNdiToSdi' ? s.ndiVideoFormat : s.sdiVideoFormat;
  // A source the card cannot play, or one that sends nothing, is not live:
  // the tile says why instead of "no signal".
  const warning = x.enabled && x.dir === 'DirectionNdiToSdi' ? (s.ndiInputWarning || '') : '';
  // Frames move while the frame count does: a count that stood still for
  // two seconds is a channel whose frames stopped, whatever else it says.
  const count = typeof s.frameNumber === 'number' ? s.frameNumber : null;
  const stamp = s.lastUpdateTimestamp || '';
  if (!x.seen || x.seen.count !== count || (count === null && x.seen.stamp !== stamp)) {
    x.seen = { count, stamp, at: now, first: !x.seen };
  }
  const stale = now - x.seen.at >= STALE_MS;
  const waiting = x.seen.first && !stale;
  // The service restarts the channel for a change of its settings: until it
  // runs with all of them it is not live, whatever moves.
  const restarting = s.restarting === true;
  const hasFormat = x.enabled && !!fmt && !warning;
  const isLive = hasFormat && !waiting && !stale && !restarting;
  let text;
  let kind;
  if (warning) { text = warningLabel(warning); kind = 'warn'; }
  else if (restarting) { text = 'restarting'; kind = 'unknown'; }
  else if (isLive) { text = 'live'; kind = 'on'; }
  else if (reconfiguring) { text = 'reconfiguring'; kind = 'unknown'; }
  else if (hasFormat && waiting) { text = '…'; kind = 'unknown'; }
  else if (hasFormat && stale) {
    const since = clockTime(x.seen.stamp || new Date(x.seen.at));
    text = `no frames since ${since}`;
    kind = 'warn';
  } else { text = 'no signal'; kind = 'off'; }
  setLive(x, text, kind, isLive ? 'true' : 'false');
  x.card.classList.toggle('has-warning', !!warning);
  const parts = [];
  if (s.sdiVideoFormat) parts.push(`SDI ${s.sdiVideoFormat}`);
  if (s.ndiVideoFormat) parts.push(`NDI ${s.ndiVideoFormat}`);
  if (typeof s.framesDropped === 'number') parts.push(`dropped ${s.framesDropped}`);
  if (typeof s.bufferLevel === 'number' && x.dir === 'DirectionNdiToSdi') parts.push(`buffer ${s.bufferLevel}`);
  clear(x.status).append(el('span', { text: parts.join(' · ') || '—' }));
  if (warning) x.status.append(el('div', { class: 'warning tile-warning', role: 'alert', text: warning }));
  if (s.timecode && isLive) x.tc.textContent = s.timecode;
}
