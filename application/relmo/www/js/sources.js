// NDI sources seen on the network, with favourites and in-use marks.
import { api } from './api.js';
import { el, clear, toast } from './dom.js';
import { naturalCompare } from './labels.js';

const SOURCES_MS = 3000;

export class Sources {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.timers = [];
  }

  async start() {
    clear(this.root);
    this.list = el('tbody');
    this.favList = el('ul', { class: 'favorites' });
    this.root.append(
      el('h1', { text: 'NDI sources' }),
      el('p', { class: 'hint', text: 'Sources found on the network. Choose a source for an NDI-to-SDI channel on the overview; favourites stay listed even when they are off the network.' }),
      el('table', { class: 'sources' },
        el('thead', {}, el('tr', {}, ['Source', 'Video', 'Audio', 'Last seen', 'In use', 'Favourite'].map((h) => el('th', { text: h })))),
        this.list),
      el('h2', { text: 'Favourites' }),
      this.favList);
    await this.refresh();
    this.timers.push(setInterval(() => this.refresh(), SOURCES_MS));
  }

  stop() {
    this.timers.forEach(clearInterval);
    this.timers = [];
  }

  async refresh() {
    let sources, favorites;
    try {
      [sources, favorites] = await Promise.all([api.sources(), api.favorites()]);
    } catch (e) {
      this.app.failed(e, 'NDI sources');
      return;
    }
    this.favorites = (Array.isArray(favorites) ? favorites : []).map((f) => f.name).filter(Boolean);
    const rows = (Array.isArray(sources) ? sources : []).filter((s) => s.name);
    rows.sort((a, b) => naturalCompare(a.name, b.name));
    clear(this.list);
    if (rows.length === 0) {
      this.list.append(el('tr', {}, el('td', { colspan: '6', class: 'empty', text: 'No NDI source found yet.' })));
    }
    for (const s of rows) {
      const fav = this.favorites.includes(s.name);
      this.list.append(el('tr', { class: s.online === false ? 'offline' : '', dataset: { source: s.name } },
        el('td', { class: 'source-name', text: s.name }),
        el('td', { text: s.videoFormat || '—' }),
        el('td', { text: s.audioPresent ? `${s.audioNumChannels || 0} ch @ ${s.audioSampleRate || 0} Hz` : '—' }),
        el('td', { text: s.lastSeenTimestamp ? new Date(s.lastSeenTimestamp).toLocaleTimeString() : '—' }),
        el('td', {}, s.inUse ? el('span', { class: 'badge on', text: 'in use' }) : ''),
        el('td', {}, el('button', {
          type: 'button', class: fav ? 'star on' : 'star', 'aria-pressed': fav ? 'true' : 'false',
          'aria-label': `${fav ? 'Remove' : 'Add'} favourite ${s.name}`, text: fav ? '★' : '☆',
          onclick: () => this.toggleFavorite(s.name),
        }))));
    }
    clear(this.favList);
    if (this.favorites.length === 0) this.favList.append(el('li', { class: 'empty', text: 'No favourites.' }));
    for (const name of this.favorites) {
      this.favList.append(el('li', {}, el('span', { text: name }),
        el('button', { type: 'button', class: 'link', text: 'remove', onclick: () => this.toggleFavorite(name) })));
    }
  }

  async toggleFavorite(name) {
    const next = this.favorites.includes(name) ? this.favorites.filter((n) => n !== name) : [...this.favorites, name];
    try {
      await api.setFavorites(next.map((n) => ({ name: n })));
      toast('Favourites saved.', 'info');
    } catch (e) {
      this.app.failed(e, 'Could not save the favourites');
    }
    this.refresh();
  }
}
