// The overview: every card with its banks and tiles, live previews, audio
// meters and channel status; card, bank and tile settings changed in place.
import { api, linkReason } from './api.js';
import { el, clear, select, setOptions, field, toast, pending, patch, keepPlace, remember, restore, setText, changedElsewhere, sends, unsure as notKnownSaved, PollingPage } from './dom.js';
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
  // As the service reads it: pair 8 (the top of the 0..8 it keeps) is 15–16.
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
    this.tiles = new Map();   // "d/b/t" -> { img (the preview's canvas), meters, status, tc, live, rec }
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
    // A tile whose status read does not come back stands still too: it is
    // looked at on a clock of its own, not only when a status answer comes.
    this.timers.push(setInterval(() => this.recheckLive(), STALE_MS / 4));
    this.pollStatus();
  }

  recheckLive() {
    const now = Date.now();
    const due = [...this.tiles.values()].filter((x) => x.card.dataset.live === 'true' && x.last && x.seen && now - x.seen.at >= STALE_MS);
    if (due.length) keepPlace(() => { for (const x of due) showTileStatus(x, x.last, now, this.app.reconfiguring); });
  }

  // The service went away: no tile goes on with what it said before. Back:
  // the tiles ask at once, and every control is drawn again from the
  // service's records, changed or not.
  // Returns once the page is drawn from the records (up).
  reachability(up) {
    if (this.stopped) return undefined;
    if (up) { this.pollStatus(); return this.reload(true); }
    for (const x of this.tiles.values()) if (x.active && x.enabled) showUnknown(x);
    return undefined;
  }

  // Draw again when the stored configuration changed (or when asked), in
  // place: what the operator is in keeps its focus and value (see `patch`).
  // Not while a change of this window is on its way: its control shows it
  // pending until the service answered.
  async reload(force) {
    if (!force && this.busy.reload) return;
    this.busy.reload = true;
    const asked = Date.now();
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
    this.noteFormerOutputs(Array.isArray(devices) ? devices : []);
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
    const key = JSON.stringify([devices, this.pair, this.channels]);
    // A change not known to be saved is settled by the first records read
    // after it, changed or not.
    const unsettled = !!this.grid.querySelector('[data-unsure]');
    if (this.pendingChanges > 0 || (!force && key === this.lastKey && !unsettled)) return;
    this.lastKey = key;
    this.devices = Array.isArray(devices) ? devices : [];
    this.devicesAskedAt = asked;
    this.render();
    this.app.pageDrawn();
  }

  // Drawn afresh from the records and laid over what is on the page: only
  // what changed changes. Each tile's links to its elements then point at
  // the elements on the page; what its polls learnt stays while the tile
  // stays of one kind.
  render() {
    const before = this.tiles;
    this.tiles = new Map();
    const nodes = this.devices.length === 0
      ? [el('p', { class: 'empty', text: 'No video card was found.' })]
      : this.devices.map((dev, d) => this.renderDevice(dev, d));
    // A field the operator is editing keeps their value; a change made
    // elsewhere meanwhile is said, as on the System page.
    patch(this.grid, nodes, { onChangedElsewhere: changedElsewhere, askedAt: this.devicesAskedAt });
    for (const x of this.tiles.values()) {
      const card = this.grid.querySelector(`article.tile[data-key="${x.key}"]`);
      if (!card) continue;
      Object.assign(x, {
        card, img: card.querySelector('.preview'), meters: card.querySelector('.meters'), status: card.querySelector('.tile-status'),
        tc: card.querySelector('.timecode'), live: card.querySelector('.live'), note: card.querySelector('.meter-note'),
        switchText: card.querySelector('.switch > span'), source: x.source ? card.querySelector('select.source') : null,
      });
      const old = before.get(x.key);
      if (old && old.kind === x.kind) { x.seen = old.seen; x.audioChannels = old.audioChannels; }
      else if (!x.active) showInactive(x, x.role);
    }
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
    // A former output the service marks offline (or no longer lists) needs
    // no mark of its own any more.
    for (const { names: former } of (this.former || new Map()).values()) {
      for (const n of former) if (this.offlineNames.has(n) || !names.includes(n)) former.delete(n);
    }
    this.updateSourceSelects();
  }

  // Every drop-down follows the sources, the one the operator is in too:
  // its options change in place, the chosen entry and the stored one stay
  // (marked once they have gone), new ones come in.
  updateSourceSelects() {
    const names = JSON.stringify([this.sourceNames, [...this.offlineNames], [...(this.former || new Map()).values()].map((f) => [...f.names])]);
    for (const x of this.tiles.values()) {
      if (!x.source) continue;
      const keep = [x.source.value, x.source.__stored];
      const key = JSON.stringify([names, keep]);
      if (x.source.dataset.names === key) continue;
      setOptions(x.source, this.sourceOptions(...keep));
      x.source.dataset.names = key;
    }
  }

  // Card and bank changes (and the global ones on the system page) restart
  // engines: the banner says so until they are back. The control reads as
  // pending until the service has answered; the toast says what changed.
  // A change refused, or one that could not be sent, goes back at once: the
  // control shows the stored value again and the message names the place.
  async change(what, fn, { reconfigures = false, saved, control, place } = {}) {
    const done = reconfigures ? this.app.startReconfigure(`changing ${what}`) : null;
    let accepted = false;
    let unsure = false;
    this.pendingChanges += 1;
    try {
      await pending(control, fn());
      accepted = true;
      // The service holds the control's value now: a redraw is no edit.
      if (control && control.isConnected) remember(control);
      // The operator sees that the service took it, and what it took.
      toast(saved || `Saved ${what}.`, 'info');
    } catch (e) {
      unsure = !!(e && e.unsure);
      const told = this.app.failed(e, `${place ? `${place} ` : ''}${what}`);
      // One that may have been stored stays as the operator set it until
      // the service's records say.
      if (!unsure) restore(control);
      else if (control && control.isConnected) notKnownSaved(control, `${place ? `${place} ` : ''}${what}`, told, e);
    } finally {
      this.pendingChanges -= 1;
    }
    if (done) done(accepted);
    if (this.stopped) return;
    // The records as they were are drawn again at once (a switch's text
    // too); the service's own follow.
    if (!accepted && !unsure && this.pendingChanges === 0) this.render();
    this.reload(true);
  }

  renderDevice(dev, d) {
    const dir = dev.direction || 'DirectionSdiToNdi';
    const place = `Card ${d + 1}`;
    const card = (label, key, table, value, what) => field(label, select(table, value, (v, node) => this.change(what, () => api.setVideoDevice(d, { [key]: v }),
      { reconfigures: true, control: node, place, saved: `${place} ${label.toLowerCase()}: ${L.labelOf(table, v)}` }), `${place} ${label.toLowerCase()}`));
    const head = el('div', { class: 'device-head' },
      el('h2', { text: place }),
      el('span', { class: 'badge', text: L.labelOf(L.DIRECTIONS, dir) }),
      el('div', { class: 'controls' },
        card('Direction', 'direction', L.DIRECTIONS, dir, 'direction'),
        card('Rate', 'rateType', L.RATE_TYPES, dev.rateType || 'NTSC Fractional', 'rate'),
        card('Genlock', 'genlockSource', L.GENLOCK, dev.genlockSource || 'GenlockSourceFreerun', 'genlock source')));
    const banks = (dev.banks || []).map((bank, b) => this.renderBank(bank, d, b, dir));
    return el('section', { class: 'device', 'aria-label': place, dataset: { device: d, key: `card-${d}`, kind: dir } }, head, ...banks);
  }

  renderBank(bank, d, b, dir) {
    const mode = bank.mode || 'BankModeChannel';
    const place = `Card ${d + 1} bank ${b + 1}`;
    const head = el('div', { class: 'bank-head' },
      el('h3', { text: `Bank ${b + 1}` }),
      field('Mode', select(L.BANK_MODES, mode, (v, node) => this.change('mode', () => api.setBank(d, b, { mode: v }),
        { reconfigures: true, control: node, place, saved: `${place} mode: ${L.labelOf(L.BANK_MODES, v)}` }), `${place} mode`)),
      dir === 'DirectionNdiToSdi'
        ? field('Buffer', select(L.BUFFER_LEVELS, bank.ndiBufferLevel || 'BankBufferLevelStandard', (v, node) => this.change('buffer level', () => api.setBank(d, b, { ndiBufferLevel: v }),
          { reconfigures: true, control: node, place, saved: `${place} buffer: ${L.labelOf(L.BUFFER_LEVELS, v)}` }), `${place} buffer`))
        : null);
    const tiles = (bank.tiles || []).map((tile, t) => this.renderTile(tile, d, b, t, mode, dir));
    return el('div', { class: 'bank', dataset: { key: `bank-${d}-${b}` } }, head, el('div', { class: 'tiles' }, tiles));
  }

  renderTile(tile, d, b, t, mode, dir) {
    const active = tileActive(mode, t);
    const role = tileRole(mode, t);
    const key = `${d}/${b}/${t}`;
    const place = `Card ${d + 1} bank ${b + 1} tile ${t + 1}`;
    const lower = `card ${d + 1} bank ${b + 1} tile ${t + 1}`;
    const enabled = tile.enabled !== false;
    const kind = `${dir}/${active ? 'active' : 'inactive'}/${enabled ? 'on' : 'off'}`;
    // The previews come about 32 times a second as JPEG data URLs: each
    // is decoded into a bitmap and drawn onto one canvas per tile. A new
    // URL per picture in an <img> would be kept in the renderer's caches
    // for as long as the window stays open.
    const img = el('canvas', { class: 'preview', role: 'img', 'aria-label': `Preview of ${lower}`, width: '320', height: '180' });
    const meters = el('div', { class: 'meters', role: 'group', 'aria-label': `Audio levels of ${lower}` });
    // Until its first status has come the tile says it waits for it.
    // The parts its polls draw are keyed: a redraw matches each with its own.
    const status = el('div', { class: 'tile-status', 'data-poll': '', dataset: { key: `status-${key}` } }, el('span', { class: 'loading', text: 'Loading…' }));
    const tc = el('span', { class: 'timecode', text: '--:--:--:--' });
    // Nothing is known of the channel until its first status arrives.
    const live = el('span', { class: 'live unknown', 'data-poll': '', dataset: { key: `live-${key}` }, text: '…' });
    const switchText = el('span', { text: enabled ? 'on' : 'off' });

    const nameControl = dir === 'DirectionNdiToSdi'
      ? select(this.sourceOptions(tile.ndiSource || ''), tile.ndiSource || '', (v, node) => this.change('source', () => api.setTile(d, b, t, { ndiSource: v }),
        { control: node, place, saved: `${place} source: ${v || 'none'}` }), `Source of ${lower}`, (v) => !this.goneSource(v))
      : remember(el('input', {
          type: 'text', value: tile.description || '', maxlength: '128', placeholder: defaultName(tile, mode),
          'aria-label': `NDI name of ${lower}`,
          onchange: sends((e) => this.change('NDI name', () => api.setTile(d, b, t, { description: e.target.value }), {
            control: e.target, place,
            saved: e.target.value ? `${place} NDI name: ${e.target.value}` : `${place} NDI name: the default (${defaultName(tile, mode) || 'none'})`,
          })),
        }));
    if (dir === 'DirectionNdiToSdi') nameControl.classList.add('source');

    const more = el('details', { class: 'tile-more', dataset: { key: `more-${key}` } },
      el('summary', {}, 'Settings', el('span', { class: 'sr-only', text: ` of ${lower}` })),
      this.tileSettings(tile, d, b, t, dir));

    // A tile its bank's mode makes part of another channel has nothing to
    // set: its controls are out of reach (and of the tab order) and it says so.
    const controls = [
      field(dir === 'DirectionNdiToSdi' ? 'NDI source' : 'NDI name', nameControl),
      more];
    const card = el('article', {
      class: `tile${active ? '' : ' inactive'}${enabled ? '' : ' disabled'}`,
      'aria-label': active ? place : `${place}, inactive: ${role}`,
      dataset: { device: d, bank: b, tile: t, key, kind, keep: 'stale has-warning data-live' },
    },
      el('header', {},
        el('span', { class: 'tile-name' }, el('span', { class: 'sr-only', text: 'Tile ' }), `${t + 1}`),
        role ? el('span', { class: 'role', dataset: { key: `role-${key}` }, text: role }) : null,
        live,
        el('label', { class: 'switch', inert: !active },
          remember(el('input', { type: 'checkbox', checked: enabled, 'aria-label': `Enable ${lower}`,
            onchange: (e) => {
              // The text beside it of the switch on the page (the handler may be of a newer drawing).
              e.target.parentElement.querySelector('span').textContent = e.target.checked ? 'on' : 'off';
              this.change('switch', () => api.setTile(d, b, t, { enabled: e.target.checked }),
                { control: e.target, place, saved: `${place} switched ${e.target.checked ? 'on' : 'off'}` });
            } })),
          switchText)),
      el('div', { class: 'picture', 'data-poll': '', dataset: { key: `picture-${key}` } }, img, meters),
      el('div', { class: 'tile-line', 'data-poll': '', dataset: { key: `line-${key}` } }, tc, el('span', { class: 'meter-note' })),
      status,
      el('div', { class: 'tile-controls', inert: !active }, controls));
    const banks = (this.devices[d] && this.devices[d].banks) || [];
    const perBank = ((banks[b] && banks[b].tiles) || []).length || 4;
    const slot = d * (banks.length || 2) * perBank + b * perBank + t;
    this.tiles.set(key, { key, kind, role, place: lower, d, b, t, slot, img, meters, status, tc, live, active, enabled, dir, card, switchText,
      source: dir === 'DirectionNdiToSdi' ? nameControl : null, seen: null });
    return card;
  }

  // A card that stopped sending to NDI takes its outputs off the network
  // at once; the service's discovery lists them for a few seconds more.
  // Meanwhile they are marked with the change that made them former
  // outputs; a card that sends again takes its mark back.
  noteFormerOutputs(devices) {
    if (!this.former) this.former = new Map();
    devices.forEach((dev, d) => {
      const was = this.devices[d];
      const sending = (x) => (x && (x.direction || 'DirectionSdiToNdi')) === 'DirectionSdiToNdi';
      if (sending(dev)) { this.former.delete(d); return; }
      if (!was || !sending(was)) return;
      // The sources listed now under the names the card published.
      const published = [];
      for (const bank of was.banks || []) {
        (bank.tiles || []).forEach((tile, t) => {
          const mode = bank.mode || 'BankModeChannel';
          const name = tile.description || defaultName(tile, mode);
          if (tileActive(mode, t) && name) published.push(` (${name})`);
        });
      }
      const names = new Set(this.sourceNames.filter((n) => published.some((p) => n.endsWith(p))));
      this.former.set(d, { names, why: `card ${d + 1} turned to ${L.labelOf(L.DIRECTIONS, dev.direction)}` });
    });
  }

  // Why a listed source is a former output of this service, if it is one.
  formerOutput(name) {
    for (const { names, why } of (this.former || new Map()).values()) if (names.has(name)) return why;
    return '';
  }

  // A source off the network (or no longer listed).
  goneSource(name) {
    return !!name && (!this.sourceNames.includes(name) || this.offlineNames.has(name) || !!this.formerOutput(name));
  }

  // How a source is offered: marked offline, with the direction change
  // that made it a former output when that is why.
  sourceText(name) {
    if (!this.goneSource(name)) return name;
    const why = this.offlineNames.has(name) || !this.sourceNames.includes(name) ? '' : this.formerOutput(name);
    return why ? `${name} (offline: ${why})` : `${name} (offline)`;
  }

  // The sources in the operator's order; the chosen and the stored one stay
  // listed while they are off the network, marked so.
  sourceOptions(...keep) {
    const names = [...new Set([...this.sourceNames, ...keep.filter(Boolean)])];
    names.sort(L.naturalCompare);
    return [['', '— none —'], ...names.map((n) => [n, this.sourceText(n)])];
  }

  tileSettings(tile, d, b, t, dir) {
    const place = `Card ${d + 1} bank ${b + 1} tile ${t + 1}`;
    const of = ` of card ${d + 1} bank ${b + 1} tile ${t + 1}`;
    // The toast names the tile, the setting and its new value ("Video off").
    const set = (what, rec, control, said) => this.change(what, () => api.setTile(d, b, t, rec), { control, place, saved: `${place}: ${said}` });
    const check = (label, key) => el('label', { class: 'check' },
      remember(el('input', { type: 'checkbox', checked: !!tile[key], 'aria-label': `${label}${of}`,
        onchange: (e) => set(label.toLowerCase(), { [key]: e.target.checked }, e.target, `${label} ${e.target.checked ? 'on' : 'off'}`) })),
      el('span', { text: label, 'aria-hidden': 'true' }));
    const choice = (label, what, table, value, key, aria) => field(label, select(table, value,
      (v, node) => set(what, { [key]: v }, node, `${label} ${L.labelOf(table, v)}`), `${aria}${of}`));
    const rows = [
      check('Video', 'videoEnabled'),
      check('Audio', 'audioEnabled'),
      choice('Audio reference', 'audio reference', L.REF_LEVELS, tile.audioReferenceLevel || 'AudioReferenceLevel0dB', 'audioReferenceLevel', 'Audio reference level'),
    ];
    if (dir === 'DirectionNdiToSdi') {
      rows.push(
        check('Frame synchroniser', 'frameSyncEnabled'),
        choice('Picture', 'picture fit', L.CONVERT, tile.ndiInVideoConvertChoice || 'VideoConvertActual', 'ndiInVideoConvertChoice', 'Picture fit'),
        choice('Timecode', 'timecode', L.NDI_IN_TC, tile.ndiInTimecode || 'NdiInTimecodeNonDrop', 'ndiInTimecode', 'NDI timecode'),
        check('Test pattern', 'testPatternEnabled'),
        choice('Pattern', 'test pattern', L.TEST_PATTERNS, tile.testPatternChoice || 'TestPatternBars100', 'testPatternChoice', 'Test pattern choice'));
    } else {
      rows.push(
        choice('NDI pixels', 'NDI pixel format', L.NDI_OUT_FORMATS, tile.ndiOutPixelFormat || 'NdiOutPixelFormat8BitUYVY', 'ndiOutPixelFormat', 'NDI pixel format'),
        choice('Timecode from', 'timecode source', L.TC_SOURCES, tile.sdiInTimecodeSource || 'SdiInTimecodeSourceAuto', 'sdiInTimecodeSource', 'Timecode source'));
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
      const pictures = [];
      for (const p of Array.isArray(list) ? list : []) {
        const x = this.tiles.get(`${p.deviceIdx || 0}/${p.bankIdx || 0}/${p.tileIdx || 0}`);
        if (!x) continue;
        const data = typeof p.data === 'string' ? p.data.replace('base64, ', 'base64,') : '';
        if (data.startsWith(JPEG_URL)) {
          if (x.picture !== data) pictures.push(drawPreview(x, data));
        } else {
          blankPreview(x);
        }
        if (p.timecode && x.card.dataset.live === 'true') x.tc.textContent = p.timecode;
      }
      // The next poll waits for these pictures: decodes never pile up.
      await Promise.all(pictures);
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
      keepPlace(() => this.showPeaks(list));
    } catch (e) {
      this.app.failed(e, 'Audio levels');
    } finally {
      this.busy.peaks = false;
    }
  }

  // The meters and each tile's note of what it does not measure (a note
  // may wrap).
  showPeaks(list) {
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
      // A monitored pair the output does not carry leaves every meter of
      // a tile that is not selected unmeasured: the tile says why. An SDI
      // output carries what the card embeds (16, 8 for 4096-wide 4K),
      // whatever the setting, which counts the NDI outputs' channels only.
      const notes = [];
      if (!all && this.pair[0] >= count) notes.push(`monitored pair ${pairName(this.pair[0] / 2)}: not carried at ${count} channels`);
      if (x.dir === 'DirectionNdiToSdi' && Number.isInteger(x.audioChannels) && x.audioChannels !== this.channels) {
        notes.push(`the SDI output carries ${x.audioChannels} channels; the Audio channels setting (${this.channels}) counts those of NDI outputs`);
      }
      if (x.note) setText(x.note, notes.join(' · '));
    }
  }

  async pollStatus() {
    if (this.busy.status) return;
    this.busy.status = true;
    try {
      const list = await api.tileStatus();
      const now = Date.now();
      // A status line that wraps anew or a warning that comes moves what is
      // below it: the operator's control stays where it was.
      keepPlace(() => {
        for (const s of Array.isArray(list) ? list : []) {
          const x = this.tiles.get(`${s.deviceIdx || 0}/${s.bankIdx || 0}/${s.tileIdx || 0}`);
          if (!x || !x.active) continue;
          if (Number.isInteger(s.audioChannels)) x.audioChannels = s.audioChannels;
          x.last = s;
          if (!x.enabled) clearTileStatus(x);
          else showTileStatus(x, s, now, this.app.reconfiguring);
        }
      });
    } catch (e) {
      // Whatever the tiles showed last is not known any more.
      if (e && e.status === 0) {
        keepPlace(() => { for (const x of this.tiles.values()) if (x.active && x.enabled) showUnknown(x); });
      }
      this.app.failed(e, 'Channel status');
    } finally {
      this.busy.status = false;
    }
  }
}

const JPEG_URL = 'data:image/jpeg;base64,';
function jpegBytes(data) {
  const b64 = data.slice(JPEG_URL.length);
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(b64);
  const text = atob(b64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return bytes;
}
// A preview picture onto the tile's canvas; the bitmap is let go at once.
// A picture that cannot be decoded leaves the canvas blank.
async function drawPreview(x, data) {
  x.picture = data;
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([jpegBytes(data)], { type: 'image/jpeg' }));
  } catch (_) {
    if (x.picture === data) blankPreview(x);
    return;
  }
  try {
    // A newer picture (or none) came meanwhile, or the tile was drawn anew.
    if (x.picture !== data || !x.img.isConnected) return;
    const canvas = x.img;
    if (canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
    }
    canvas.getContext('2d').drawImage(bitmap, 0, 0);
    if (!canvas.hasAttribute('data-drawn')) canvas.setAttribute('data-drawn', '');
  } finally {
    bitmap.close();
  }
}
function blankPreview(x) {
  x.picture = '';
  if (!x.img.hasAttribute('data-drawn')) return;
  x.img.removeAttribute('data-drawn');
  x.img.getContext('2d').clearRect(0, 0, x.img.width, x.img.height);
}

function drawMeters(box, values, measured = () => true) {
  if (box.children.length !== values.length) {
    clear(box);
    values.forEach((_, i) => box.append(el('div', {
      class: 'meter', role: 'meter', 'aria-label': `Channel ${i + 1}`,
      'aria-valuemin': String(-METER_RANGE_DB), 'aria-valuemax': '0',
    }, el('div', { class: 'fill' }))));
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
    // The level a screen reader gives: in dB, or what it is instead.
    meter.setAttribute('aria-valuenow', String(silent || unmeasured ? -METER_RANGE_DB : Math.max(-METER_RANGE_DB, Math.min(0, db)).toFixed(1)));
    meter.setAttribute('aria-valuetext', text);
    meter.dataset.db = unmeasured ? 'not measured' : silent ? 'silence' : db.toFixed(1);
  });
}

// A pair by its channels, counted from 1: pair index 0 is "1–2".
export function pairName(index) {
  return `${2 * index + 1}–${2 * index + 2}`;
}

function setLive(x, text, kind, live) {
  setText(x.live, text);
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
  blankPreview(x);
  x.seen = null;
}

// A tile that its bank's mode makes part of another channel publishes
// nothing of its own.
function showInactive(x, role) {
  setLive(x, 'no channel', 'off', 'false');
  clear(x.status).append(el('span', { text: role ? `${role[0].toUpperCase()}${role.slice(1)}: no channel of its own.` : 'No channel of its own.' }));
  x.tc.textContent = '--:--:--:--';
  blankPreview(x);
}

// The service cannot be reached: nothing it said before still holds.
function showUnknown(x) {
  setLive(x, 'unknown', 'unknown', 'unknown');
  x.card.classList.remove('has-warning');
  clear(x.status).append(el('span', { text: `Status unknown: the service ${linkReason()}.` }));
  x.seen = null;
  x.last = null;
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
  if (warning) x.status.append(el('div', { class: 'warning tile-warning', text: warning }));
  if (s.timecode && isLive) x.tc.textContent = s.timecode;
}
