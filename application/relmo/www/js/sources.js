// NDI sources seen on the network, with favourites and in-use marks.
import { api, linkReason } from './api.js';
import { el, clear, toast, pending, patch, drawnWhenReady, PollingPage } from './dom.js';
import { naturalCompare } from './labels.js';

// As often as the overview reads its tiles: a row follows a tile that plays
// its source within the same second.
const SOURCES_MS = 1000;
// Two discovery cycles of the service and a little.
const STILL_MS = 7500;

// The sources the NDI-to-SDI channels are set to receive.
function usedSources(devices) {
  const names = [];
  for (const dev of Array.isArray(devices) ? devices : []) {
    if (!dev || dev.direction !== 'DirectionNdiToSdi') continue;
    for (const bank of dev.banks || []) for (const tile of bank.tiles || []) if (tile && tile.ndiSource) names.push(tile.ndiSource);
  }
  return names;
}

// The sources that an enabled NDI-to-SDI channel of this service plays now:
// a picture format, no warning, not restarting, and frames that moved since
// the last look (the first look takes them as moving).
function playedSources(devices, statuses, lastFrames) {
  const played = new Set();
  const byTile = new Map();
  for (const st of Array.isArray(statuses) ? statuses : []) {
    if (st) byTile.set(`${st.deviceIdx || 0}/${st.bankIdx || 0}/${st.tileIdx || 0}`, st);
  }
  (Array.isArray(devices) ? devices : []).forEach((dev, d) => {
    if (!dev || dev.direction !== 'DirectionNdiToSdi') return;
    (dev.banks || []).forEach((bank, b) => (bank.tiles || []).forEach((tile, t) => {
      const key = `${d}/${b}/${t}`;
      const st = byTile.get(key);
      if (!tile || !tile.ndiSource || tile.enabled === false || !st) return;
      const moving = !lastFrames.has(key) || lastFrames.get(key) !== st.frameNumber;
      lastFrames.set(key, st.frameNumber);
      if (st.ndiVideoFormat && !st.ndiInputWarning && st.restarting !== true && moving) played.add(tile.ndiSource);
    }));
  });
  return played;
}

function clockText(stamp) {
  const t = Date.parse(stamp || '');
  return Number.isFinite(t) ? new Date(t).toLocaleTimeString() : '—';
}

// The format as the tiles name it: "1080p59.94", without the card's SDI
// level letter ("1080p59.94a"), which means nothing for an NDI picture.
function videoText(s) {
  const format = String(s.videoFormat || '');
  return format ? format.replace(/(\d)[ab]$/, '$1') : '—';
}

export class Sources extends PollingPage {
  constructor(root, app) {
    super(root, app);
    // When this window last saw each source listed, for the rows of sources
    // that have left the list since.
    this.lastSeen = new Map();
    // When this window saw each source's last-seen time change (its own
    // clock): a time that stood still for two discovery cycles is that of a
    // source off the network, even when no other source is listed.
    this.seenChanged = new Map();
    this.lastFrames = new Map();
  }

  async start() {
    clear(this.root);
    this.list = el('tbody', {}, el('tr', {}, el('td', { colspan: '6', class: 'hint loading', text: 'Loading…' })));
    this.favList = el('ul', { class: 'favorites' }, el('li', { class: 'hint loading', text: 'Loading…' }));
    this.root.append(
      el('h1', { text: 'NDI sources' }),
      el('p', { class: 'hint', text: 'Sources found on the network. Choose a source for an NDI-to-SDI channel on the overview; favourites stay listed even when they are off the network.' }));
    const parts = [
      this.asOf = el('p', { class: 'as-of', hidden: true }),
      this.table = el('table', { class: 'sources' },
        el('thead', {}, el('tr', {}, ['Source', 'Video', 'Audio', 'Last seen', 'State', 'Favourite'].map((h) => el('th', { scope: 'col', class: h === 'Favourite' ? 'fav-col' : null, text: h })))),
        this.list),
      el('h2', { text: 'Favourites' }),
      this.favList];
    await drawnWhenReady(this.root, parts, this.refresh());
    this.timers.push(setInterval(() => this.refresh(), SOURCES_MS));
  }

  // The service went away: the rows read before stay, greyed, with the time
  // they were read; nothing is shown as current.
  showUnreachable() {
    if (!this.readAt) {
      patch(this.list, [el('tr', { dataset: { key: 'none' } }, el('td', { colspan: '6', class: 'empty', text: `Unknown: the service ${linkReason()}.` }))]);
      return;
    }
    this.table.classList.add('stale-facts');
    this.asOf.hidden = false;
    this.asOf.textContent = `Unknown now: the service ${linkReason()}. As of ${this.readAt.toLocaleTimeString()}:`;
  }

  // One read at a time; one asked for meanwhile (after a change) follows.
  async refresh() {
    if (this.stopped) return;
    // A favourite on its way keeps its pending mark: the list is drawn anew after it.
    if (this.busy || this.toggling) { this.again = true; return; }
    this.busy = true;
    try {
      await this.read();
    } finally {
      this.busy = false;
    }
    if (this.again) { this.again = false; this.refresh(); }
  }

  async read() {
    let sources, favorites, devices, statuses;
    try {
      [sources, favorites, devices, statuses] = await Promise.all([api.sources(), api.favorites(),
        api.videoDevices().catch(() => []), api.tileStatus().catch(() => [])]);
    } catch (e) {
      if (e && e.status === 0) this.showUnreachable();
      this.app.failed(e, 'NDI sources');
      return;
    }
    if (this.stopped) return;
    this.favorites = (Array.isArray(favorites) ? favorites : []).map((f) => f.name).filter(Boolean);
    const rows = (Array.isArray(sources) ? sources : []).filter((s) => s.name);
    const now = Date.now();
    for (const s of rows) {
      if (!s.lastSeenTimestamp) continue;
      if (this.lastSeen.get(s.name) !== s.lastSeenTimestamp || !this.seenChanged.has(s.name)) this.seenChanged.set(s.name, now);
      this.lastSeen.set(s.name, s.lastSeenTimestamp);
    }
    // The service stamps every source of its latest discovery with that
    // discovery's time: a listed source with an older time is not on the
    // network now.
    const newest = Math.max(0, ...rows.map((s) => Date.parse(s.lastSeenTimestamp || '') || 0));
    const played = playedSources(devices, statuses, this.lastFrames);
    // Favourites and the sources NDI-to-SDI channels are set to stay listed
    // while they are off the network, marked so.
    const listed = new Set(rows.map((s) => s.name));
    const chosen = new Set(usedSources(devices));
    for (const name of new Set([...this.favorites, ...chosen])) {
      if (!listed.has(name)) rows.push({ name, online: false, gone: true, inUse: chosen.has(name), lastSeenTimestamp: this.lastSeen.get(name) });
    }
    rows.sort((a, b) => naturalCompare(a.name, b.name));
    this.readAt = new Date();
    this.table.classList.remove('stale-facts');
    this.asOf.hidden = true;
    // Drawn in place, row by row: the operator's focus (a star) stays.
    const drawn = [];
    const away = new Set();
    if (rows.length === 0) {
      drawn.push(el('tr', { dataset: { key: 'none' } }, el('td', { colspan: '6', class: 'empty', text: 'No NDI source found yet.' })));
    }
    for (const s of rows) {
      const fav = this.favorites.includes(s.name);
      const gone = s.gone || (Date.parse(s.lastSeenTimestamp || '') || 0) < newest
        || now - (this.seenChanged.get(s.name) ?? now) >= STILL_MS;
      // A source a channel of this service plays now answers, whatever its
      // last probe found.
      const offline = s.online === false && (gone || !played.has(s.name));
      if (offline && gone) away.add(s.name);
      drawn.push(el('tr', { class: offline ? 'offline' : '', dataset: { source: s.name, key: `source:${s.name}` } },
        el('th', { scope: 'row', class: 'source-name', text: s.name }),
        el('td', { 'data-label': 'Video', text: videoText(s) }),
        el('td', { 'data-label': 'Audio', text: s.audioPresent ? `${s.audioNumChannels || 0} ch @ ${s.audioSampleRate || 0} Hz` : '—' }),
        el('td', { 'data-label': 'Last seen', class: 'last-seen', text: clockText(s.lastSeenTimestamp) }),
        el('td', { class: 'source-state' },
          offline ? el('span', { class: 'badge offline', text: gone ? 'off the network' : 'not answering' }) : null,
          s.inUse ? el('span', { class: 'badge on', text: 'in use' }) : null),
        el('td', {}, el('button', {
          type: 'button', class: fav ? 'star on' : 'star', 'aria-pressed': fav ? 'true' : 'false',
          'aria-label': `Favourite ${s.name}`, text: fav ? '★' : '☆',
          onclick: (e) => this.toggleFavorite(s.name, e.currentTarget),
        }))));
    }
    patch(this.list, drawn);
    const favs = this.favorites.length === 0 ? [el('li', { class: 'empty', dataset: { key: 'none' }, text: 'No favourites.' })]
      : this.favorites.map((name) => el('li', { dataset: { key: `fav:${name}` } }, el('span', { text: name }),
        away.has(name) ? el('span', { class: 'badge offline', text: 'off the network' }) : null,
        el('button', { type: 'button', class: 'link', text: 'remove', 'aria-label': `Remove favourite ${name}`, onclick: (e) => this.toggleFavorite(name, e.currentTarget) })));
    const li = document.activeElement && document.activeElement.closest('li[data-key^="fav:"]');
    const at = li ? [...this.favList.children].indexOf(li) : -1;
    patch(this.favList, favs);
    if (this.focusAfter !== undefined) {
      const name = this.focusAfter;
      this.focusAfter = undefined;
      // The neighbour of the row removed, where there is one.
      const lost = !document.activeElement || document.activeElement === document.body;
      const row = at >= 0 && lost ? this.favList.children[Math.min(at, this.favList.children.length - 1)] : null;
      const button = row && row.querySelector('button');
      if (button) button.focus({ preventScroll: true }); else this.refocus(name);
    }
  }

  async toggleFavorite(name, control) {
    if (this.toggling) return;
    const had = this.favorites.includes(name);
    const next = had ? this.favorites.filter((n) => n !== name) : [...this.favorites, name];
    this.toggling = (this.toggling || 0) + 1;
    try {
      await pending(control, api.setFavorites(next.map((n) => ({ name: n }))));
      toast(had ? `${name} removed from the favourites` : `${name} added to the favourites`, 'info');
    } catch (e) {
      this.app.failed(e, 'Could not save the favourites');
    } finally {
      this.toggling -= 1;
    }
    this.again = false;
    this.focusAfter = name;
    this.refresh();
  }

  // The button pressed may have gone with its row ("Remove favourite"):
  // the focus goes to the next favourite's, else to the source's star.
  refocus(name) {
    const lost = !document.activeElement || document.activeElement === document.body;
    if (!lost) return;
    const star = [...this.list.querySelectorAll('button.star')].find((b) => b.getAttribute('aria-label') === `Favourite ${name}`);
    const next = this.favList.querySelector('button') || star || this.list.querySelector('button');
    if (next) next.focus({ preventScroll: true });
  }
}
