// Entry point of the operator interface: page switching, the overall health
// mark, the first-start password page and one place where API errors show.
import { api } from './api.js';
import { el, clear, toast } from './dom.js';
import { Overview } from './overview.js';
import { Sources } from './sources.js';
import { System, changePassword } from './system.js';
import * as L from './labels.js';

const PAGES = { overview: Overview, sources: Sources, system: System };
const HEALTH_MS = 3000;

class App {
  constructor() {
    this.root = document.getElementById('page');
    this.banner = document.getElementById('banner');
    this.health = document.getElementById('health');
    this.page = null;
    this.lastError = '';
    this.firstStart = false;
  }

  async start() {
    window.addEventListener('hashchange', () => this.show());
    setInterval(() => this.pollHealth(), HEALTH_MS);
    await this.pollHealth();
    this.show();
  }

  show() {
    if (this.firstStart) return;
    const name = (location.hash || '#overview').slice(1);
    const Page = PAGES[name] || Overview;
    if (this.page) this.page.stop();
    for (const a of document.querySelectorAll('#nav a[data-page]')) {
      a.classList.toggle('active', a.dataset.page === name);
      if (a.dataset.page === name) a.setAttribute('aria-current', 'page'); else a.removeAttribute('aria-current');
    }
    this.page = new Page(this.root, this);
    this.page.start();
  }

  async pollHealth() {
    try {
      const [status, sys] = await Promise.all([api.status(), api.systemStatus()]);
      const overall = (status && status.overall) || {};
      const state = overall.state || 'StatusStateUnknown';
      this.health.className = `health ${L.STATE_CLASS[state] || 'unknown'}`;
      this.health.textContent = L.STATE_TEXT[state] || '';
      if (this.restarting) return;
      if (sys && sys.reconfiguring) this.showBanner(`Reconfiguring: ${sys.reconfiguringMsg || ''}`);
      else this.hideBanner();
    } catch (e) {
      this.failed(e, 'Status');
    }
  }

  // After "Restart service": wait until the service has gone and answers
  // again, then draw the page afresh. The login stays the browser's.
  async awaitRestart() {
    if (this.restarting) return;
    this.restarting = true;
    this.banner.dataset.sticky = '1';
    this.showBanner('The service is restarting…');
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const started = Date.now();
    let wentDown = false;
    let back = false;
    while (Date.now() - started < 180000) {
      await pause(500);
      try {
        await api.buildInfo();
        // Seen down and up again, or never seen down at all for a while
        // (a restart quicker than the polls).
        if (wentDown || Date.now() - started > 30000) { back = true; break; }
      } catch (e) {
        if (e && e.status === 401) { this.restarting = false; this.failed(e); return; }
        wentDown = true;
      }
    }
    this.restarting = false;
    this.banner.dataset.sticky = '';
    this.lastError = '';
    if (!back) { this.showBanner('The service has not come back. Check that it runs under its supervisor.'); return; }
    this.hideBanner();
    toast('The service is back.', 'info');
    this.show();
    this.pollHealth();
  }

  showBanner(text) {
    this.banner.hidden = false;
    this.banner.textContent = text;
  }

  hideBanner() {
    if (!this.banner.dataset.sticky) this.banner.hidden = true;
  }

  // Every failed API call ends here: the operator sees it, once per message.
  failed(error, what) {
    if (error && error.status === 403) { this.showFirstStart(); return; }
    if (error && error.status === 401) {
      this.banner.dataset.sticky = '1';
      this.showBanner('Signed out: the password has changed. Reloading to sign in again…');
      setTimeout(() => location.reload(), 1500);
      return;
    }
    const text = `${what ? what + ': ' : ''}${(error && error.message) || error}`;
    if (error && error.status === 0) {
      if (this.restarting) return;
      this.banner.dataset.sticky = '';
      this.showBanner('The service cannot be reached. Retrying…');
    }
    if (text === this.lastError) return;
    this.lastError = text;
    setTimeout(() => { if (this.lastError === text) this.lastError = ''; }, 10000);
    toast(text);
  }

  // The service refuses everything but the password change while the initial
  // password is still in force.
  showFirstStart() {
    if (this.firstStart) return;
    this.firstStart = true;
    if (this.page) this.page.stop();
    this.page = null;
    document.getElementById('nav').hidden = true;
    const current = el('input', { type: 'password', name: 'current', autocomplete: 'current-password', required: true });
    const next = el('input', { type: 'password', name: 'new', autocomplete: 'new-password', minlength: '8', required: true });
    const again = el('input', { type: 'password', name: 'again', autocomplete: 'new-password', minlength: '8', required: true });
    const form = el('form', { class: 'first-start', onsubmit: async (e) => {
      e.preventDefault();
      if (await changePassword(current.value, next.value, again.value, this)) {
        clear(this.root).append(el('section', { class: 'panel' },
          el('h1', { text: 'Password changed' }),
          el('p', { text: 'Sign in again with the new password.' }),
          el('button', { type: 'button', text: 'Sign in', onclick: () => location.reload() })));
      }
    } },
      el('h1', { text: 'Welcome to NDIRelmo' }),
      el('p', { text: 'This unit still uses its initial password. Enter it once more, then choose a new password of at least 8 characters. The initial password stops working once the new one is set.' }),
      el('label', { class: 'field' }, el('span', { text: 'Initial password' }), current),
      el('label', { class: 'field' }, el('span', { text: 'New password' }), next),
      el('label', { class: 'field' }, el('span', { text: 'New password again' }), again),
      el('button', { type: 'submit', text: 'Set new password' }));
    clear(this.root).append(form);
  }
}

new App().start();
