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
// While a change reconfigures engines the status is read this often, and the
// banner stays at least this long so that a quick change is seen too.
const CHANGE_POLL_MS = 250;
const CHANGE_MIN_MS = 1500;
const CHANGE_MAX_MS = 30000;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

class App {
  constructor() {
    this.root = document.getElementById('page');
    this.banner = document.getElementById('banner');
    this.health = document.getElementById('health');
    this.healthWhy = document.getElementById('health-why');
    this.changeWatch = null;
    this.page = null;
    this.lastError = '';
    this.firstStart = false;
    this.signedOut = false;
    this.reconfiguring = false;
  }

  async start() {
    this.healthTimer = setInterval(() => this.pollHealth(), HEALTH_MS);
    await this.pollHealth();
    // The page follows the address from its first drawing on. A change of
    // address while the first health poll is out is drawn once, not twice:
    // a second drawing would replace the controls under the operator's hand.
    this.show();
    window.addEventListener('hashchange', () => this.show());
  }

  show() {
    if (this.firstStart || this.signedOut) return;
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
    if (this.signedOut) return;
    try {
      const [status, sys] = await Promise.all([api.status(), api.systemStatus()]);
      this.showWhy(status);
      const overall = (status && status.overall) || {};
      const state = overall.state || 'StatusStateUnknown';
      this.health.className = `health ${L.STATE_CLASS[state] || 'unknown'}`;
      this.health.textContent = L.STATE_TEXT[state] || '';
      this.reconfiguring = !!(sys && sys.reconfiguring);
      if (this.restarting) return;
      if (sys && sys.reconfiguring) this.showBanner(`Reconfiguring: ${sys.reconfiguringMsg || ''}`);
      else this.hideBanner();
    } catch (e) {
      // The last answer no longer holds: the mark says so rather than keep
      // a state nobody can vouch for.
      if (e && e.status === 0) this.showHealthUnknown();
      this.failed(e, 'Status');
    }
  }

  showHealthUnknown() {
    this.health.className = 'health unknown';
    this.health.textContent = 'Unknown';
    this.health.title = 'Overall status unknown: the service cannot be reached';
    this.healthWhy.hidden = true;
    this.healthWhy.textContent = '';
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
        if (e && (e.status === 401 || e.status === 429)) { this.restarting = false; this.failed(e); return; }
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
    if (!this.banner.dataset.sticky && !this.changeWatch) this.banner.hidden = true;
  }

  // Next to the health mark: which status rows keep it from being good.
  showWhy(status) {
    const state = (status && status.overall && status.overall.state) || 'StatusStateUnknown';
    const why = state === 'StatusStateBad' || state === 'StatusStateMaybe' ? L.notGood(status) : [];
    this.healthWhy.textContent = why.join(', ');
    this.healthWhy.hidden = why.length === 0;
    this.healthWhy.title = why.join('\n');
    this.health.title = why.length ? `Overall status, not good: ${why.join(', ')}` : 'Overall status';
  }

  // A card, bank or settings change that restarts engines. The service says
  // "reconfiguring" for about a second, less than the status poll, so the
  // banner shows from the moment the change is sent until the status says
  // the engines are back. Returns the function to call once the request has
  // been answered (true when it was accepted).
  startReconfigure(text) {
    const token = {};
    this.changeWatch = token;
    this.reconfiguring = true;
    if (!this.banner.dataset.sticky) this.showBanner(`Reconfiguring: ${text}…`);
    return (accepted) => this.watchReconfigure(token, accepted);
  }

  async watchReconfigure(token, accepted) {
    const started = Date.now();
    let seen = false;
    while (accepted && this.changeWatch === token && Date.now() - started < CHANGE_MAX_MS) {
      await pause(CHANGE_POLL_MS);
      let sys;
      try {
        sys = await api.systemStatus();
      } catch (e) {
        if (e && e.status === 0) continue;
        break;
      }
      if (this.changeWatch !== token) return;
      if (sys && sys.reconfiguring) {
        seen = true;
        if (!this.banner.dataset.sticky) this.showBanner(`Reconfiguring: ${sys.reconfiguringMsg || 'please wait'}`);
      } else if ((seen || Date.now() - started > 3000) && Date.now() - started >= CHANGE_MIN_MS) {
        break;
      }
    }
    if (this.changeWatch !== token) return;
    this.changeWatch = null;
    this.reconfiguring = false;
    this.hideBanner();
  }

  // Every failed API call ends here: the operator sees it, once per message.
  failed(error, what) {
    if (this.signedOut) return;
    if (error && error.status === 403) { this.showFirstStart(); return; }
    // The service no longer takes this window's password (changed in another
    // window), or refuses its address after failed logins: a window that
    // went on asking would only keep the address locked out.
    if (error && (error.status === 401 || (error.status === 429 && !/busy/i.test(error.message || '')))) {
      this.signOut(error.status);
      return;
    }
    const text = `${what ? what + ': ' : ''}${(error && error.message) || error}`;
    if (error && error.status === 0) {
      if (this.restarting) return;
      this.banner.dataset.sticky = '';
      this.showBanner('The service cannot be reached. Retrying…');
      // The banner is the one message while the service is away: every poll
      // fails then, and a message per failed call would pile up. A transfer
      // cut off half-way (an upload) still says so on its own.
      if (error.unreachable) return;
    }
    if (text === this.lastError) return;
    this.lastError = text;
    setTimeout(() => { if (this.lastError === text) this.lastError = ''; }, 10000);
    toast(text);
  }

  // Signed out: every poll stops, nothing more is sent until the operator
  // signs in again (a reload, where the browser asks for the password).
  signOut(status) {
    if (this.signedOut) return;
    this.signedOut = true;
    clearInterval(this.healthTimer);
    if (this.page) this.page.stop();
    this.page = null;
    this.changeWatch = null;
    document.getElementById('nav').hidden = true;
    this.banner.dataset.sticky = '';
    this.banner.hidden = true;
    this.health.className = 'health unknown';
    this.health.textContent = 'Signed out';
    this.healthWhy.hidden = true;
    const why = status === 429
      ? 'The service refuses sign-ins from this address for a while after too many wrong passwords.'
      : 'The service no longer accepts the password this window signed in with: it was changed, perhaps in another window.';
    clear(this.root).append(el('section', { class: 'panel signed-out' },
      el('h1', { text: 'Signed out' }),
      el('p', { text: why }),
      el('p', { text: 'This window has stopped asking the service for anything. Sign in again with the current password.' }),
      el('button', { type: 'button', text: 'Sign in again', onclick: () => location.reload() })));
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
