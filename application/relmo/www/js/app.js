// Entry point of the operator interface: page switching, the overall health
// mark, the first-start password page and one place where API errors show.
import { api, linkReason, onReachability, passwordWasChanged, stopAll } from './api.js';
import { el, clear, toast, setText, keepPlace, changesUnsettled, followedApart, followRecord } from './dom.js';
import { Overview } from './overview.js';
import { Sources } from './sources.js';
import { System, changePassword } from './system.js';
import * as L from './labels.js';

const PAGES = { overview: Overview, sources: Sources, system: System };
const TITLES = { overview: 'Overview', sources: 'NDI sources', system: 'System' };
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
    this.live = document.getElementById('status-live');
    this.changeWatch = null;
    this.page = null;
    this.lastError = '';
    this.firstStart = false;
    this.signedOut = false;
    this.reconfiguring = false;
    this.healthBusy = false;
  }

  async start() {
    this.keepFocusInView();
    // Escape closes the Settings panel the focus is in, and the focus stays
    // on its summary.
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      const panel = document.activeElement && document.activeElement.closest('details[open]');
      if (!panel) return;
      panel.open = false;
      const summary = panel.querySelector('summary');
      if (summary) summary.focus();
    });
    // The first answer after the service could not be reached (or did not
    // answer) clears the banner at once, before any page draws from it (so
    // no tile reads "live" under "cannot be reached"), and the pages ask
    // again at once.
    onReachability((up) => {
      if (this.signedOut || this.firstStart) return;
      // While the service cannot be reached every edit control is marked
      // so; a change made in one is refused at once (see `failed`).
      document.body.dataset.link = up ? 'up' : 'down';
      if (up) {
        if (this.banner.dataset.kind === 'unreachable') this.hideBanner(true);
        this.lastError = '';
        // The outage's messages close once the page shows the records again
        // (a change it left unsettled is then said as it stands).
        this.outageOver = true;
        this.pageFresh = false;
        this.outageSaid = document.querySelectorAll('#toasts .toast[data-outage]').length > 0;
        const page = this.page;
        const drawn = page && page.reachability ? page.reachability(true) : undefined;
        Promise.resolve(drawn).catch(() => {}).then(() => {
          if (this.page === page) this.pageDrawn();
          // Changes left unsettled by a page no longer shown are read now.
          this.followApart();
        });
        this.pollHealth();
      } else {
        this.outageOver = false;
        this.showHealthUnknown();
        this.showUnreachable();
        if (this.page && this.page.reachability) this.page.reachability(false);
      }
    });
    this.healthTimer = setInterval(() => { this.pollHealth(); this.followApart(); }, HEALTH_MS);
    await this.pollHealth(true);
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
    document.title = `${TITLES[name] || TITLES.overview} · NDIRelmo`;
    this.page = new Page(this.root, this);
    return this.page.start();
  }

  // Whatever takes focus is scrolled clear of the sticky header, however
  // high the header wraps.
  keepFocusInView() {
    const header = document.querySelector('.topbar');
    const fit = () => { document.documentElement.style.scrollPaddingTop = `${header.offsetHeight + 8}px`; };
    fit();
    if (window.ResizeObserver) new ResizeObserver(fit).observe(header);
  }

  // One poll of the health at a time. A page that reads the same status
  // for itself (the System page) hands it over instead: one timer per
  // window asks for it, never two.
  async pollHealth(first = false) {
    if (this.signedOut || this.healthBusy) return;
    if (!first && this.page && this.page.readsHealth) return;
    this.healthBusy = true;
    try {
      const [status, sys] = await Promise.all([api.status(), api.systemStatus()]);
      this.showHealth(status, sys);
    } catch (e) {
      this.healthFailed(e, 'Status');
    } finally {
      this.healthBusy = false;
    }
  }

  // The header's marks may wrap anew: the operator's control stays put.
  showHealth(status, sys) {
    keepPlace(() => this.drawHealth(status, sys));
  }

  drawHealth(status, sys) {
    this.healthAnswered = true;
    this.showWhy(status);
    const overall = (status && status.overall) || {};
    const state = overall.state || 'StatusStateUnknown';
    this.health.className = `health ${L.STATE_CLASS[state] || 'unknown'}`;
    setText(this.health, L.STATE_TEXT[state] || '');
    this.reconfiguring = !!(sys && sys.reconfiguring);
    if (this.restarting) return;
    if (sys && sys.reconfiguring) this.showBanner(`Reconfiguring: ${sys.reconfiguringMsg || ''}`, 'reconfiguring');
    else this.hideBanner();
    this.sayState();
  }

  healthFailed(e, what) {
    // The last answer no longer holds: the mark says so rather than keep
    // a state nobody can vouch for.
    if (e && e.status === 0) this.showHealthUnknown();
    this.failed(e, what);
  }

  showHealthUnknown() {
    keepPlace(() => this.drawHealthUnknown());
  }

  drawHealthUnknown() {
    this.healthAnswered = false;
    this.health.className = 'health unknown';
    setText(this.health, 'Unknown');
    this.health.title = `Overall status unknown: the service ${linkReason()}`;
    this.healthWhy.hidden = true;
    setText(this.healthWhy, '');
    this.sayState();
  }

  // The status region speaks when the state changes, never for a new
  // figure: the figures stand beside the mark, outside it.
  sayState() {
    let text;
    if (this.signedOut) text = 'Signed out';
    else if (document.body.dataset.link === 'down') text = `Unknown: the service ${linkReason()}`;
    // Back, until the health has answered: the state is said once, then.
    else if (!this.healthAnswered && this.live.textContent) return;
    else if (!this.banner.hidden && this.banner.dataset.kind === 'restarting') text = this.banner.textContent;
    else {
      text = this.health.textContent || 'Unknown';
      if (!this.banner.hidden && this.banner.dataset.kind === 'reconfiguring') text += ', reconfiguring';
    }
    if (this.live.textContent !== text) this.live.textContent = text;
  }

  // The page has drawn from records read after the service answered again.
  // Once none of its changes waits to be settled by them (a change not known
  // to be saved), the outage is over for the operator.
  pageDrawn() {
    this.pageFresh = true;
    if (!this.outageOver || document.body.dataset.link !== 'up') return;
    if (this.root.querySelector('[data-unsure]') || changesUnsettled()) return;
    this.outageOver = false;
    this.closeOutageMessages();
  }

  // A change not known to be saved whose control is no longer drawn (its
  // page was left, or drawn anew without it), and a "not stored" said of
  // one: the window reads its record itself, whichever page is shown, and
  // says the outcome as the page would have (see `followRecord`). One read
  // at a time, each record once.
  async followApart() {
    if (this.signedOut || this.firstStart || this.following) return;
    const entries = followedApart();
    if (entries.length === 0) return;
    this.following = true;
    try {
      for (const path of new Set(entries.map((e) => e.path))) {
        const asked = Date.now();
        let record;
        try {
          record = await api.record(path);
        } catch (e) {
          // Read again at the next turn; a record that is gone settles nothing.
          if (e && e.status === 404) for (const entry of entries) if (entry.path === path) followRecord(entry, undefined, 0);
          continue;
        }
        for (const entry of entries) if (entry.path === path) followRecord(entry, record || {}, asked);
      }
    } finally {
      this.following = false;
    }
    // The outage's messages close once the page, too, has drawn anew.
    if (this.pageFresh) this.pageDrawn();
  }

  // The service answers again: the errors its outage raised are over, and
  // the page shows its records again.
  closeOutageMessages() {
    const old = document.querySelectorAll('#toasts .toast[data-outage]');
    if (old.length === 0 && !this.outageSaid) return;
    this.outageSaid = false;
    for (const t of old) t.remove();
    toast('The service answers again: the messages of its outage are closed and the page shows what it holds.', 'info');
  }

  // After "Restart service": wait until the service has gone and answers
  // again, then draw the page afresh. The login stays the browser's.
  async awaitRestart() {
    if (this.restarting) return;
    this.restarting = true;
    this.banner.dataset.sticky = '1';
    this.showBanner('The service is restarting…', 'restarting');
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
        if (e && (e.status === 401 || (e.status === 429 && !e.busy))) { this.restarting = false; this.failed(e); return; }
        wentDown = true;
      }
    }
    this.restarting = false;
    this.banner.dataset.sticky = '';
    this.lastError = '';
    if (!back) { this.showBanner('The service has not come back. Check that it runs under its supervisor.', 'restarting'); return; }
    this.hideBanner(true);
    toast('The service is back.', 'info');
    // The page is drawn afresh at the place the operator was.
    const place = window.scrollY;
    const shown = this.show();
    this.pollHealth();
    try { await shown; } catch (_) { /* the page says what failed */ }
    window.scrollTo({ top: place });
  }

  showBanner(text, kind = '') {
    this.banner.hidden = false;
    setText(this.banner, text);
    this.banner.dataset.kind = kind;
    this.sayState();
  }

  // `unreachableToo`: also the "cannot be reached" banner, once the service
  // answers again; a reconfiguring change watched by this window keeps its
  // own banner.
  hideBanner(unreachableToo = false) {
    if (this.banner.dataset.sticky) return;
    if (this.banner.dataset.kind === 'unreachable' && !unreachableToo) return;
    if (this.changeWatch && this.banner.dataset.kind !== 'unreachable') return;
    this.banner.hidden = true;
    this.banner.dataset.kind = '';
    this.sayState();
  }

  showUnreachable() {
    if (this.restarting) return;
    this.banner.dataset.sticky = '';
    this.showBanner(`The service ${linkReason()}. Retrying…`, 'unreachable');
  }

  // Next to the health mark: which status rows keep it from being good.
  showWhy(status) {
    const state = (status && status.overall && status.overall.state) || 'StatusStateUnknown';
    const why = state === 'StatusStateBad' || state === 'StatusStateMaybe' ? L.notGood(status) : [];
    setText(this.healthWhy, why.join(', '));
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
    if (!this.banner.dataset.sticky) this.showBanner(`Reconfiguring: ${text}…`, 'reconfiguring');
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
        if (!this.banner.dataset.sticky) this.showBanner(`Reconfiguring: ${sys.reconfiguringMsg || 'please wait'}`, 'reconfiguring');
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
  // Returns the message shown, if one is.
  failed(error, what) {
    if (this.signedOut) return;
    // Called off by this window itself (signed out, or changing the password).
    if (error && error.aborted) return;
    // While this window changes the password a poll refused on the way is
    // the change itself: the answer to the change decides what is said.
    if (this.changingPassword && error && error.status === 401) return;
    if (error && error.status === 403) { this.showFirstStart(); return; }
    // The service no longer takes this window's password (changed in another
    // window), or refuses its address after failed logins: a window that
    // went on asking would only keep the address locked out.
    if (error && (error.status === 401 || (error.status === 429 && !error.busy && !/busy/i.test(error.message || '')))) {
      this.signOut(error);
      return;
    }
    // Busy checking other logins, still after the calls asked again: a
    // read is asked again by its next poll and is no fault of the page.
    if (error && error.busy && !error.write) return;
    const text = `${what ? what + ': ' : ''}${(error && error.message) || error}`;
    const outage = !!(error && error.status === 0);
    if (outage) {
      // Only while the link is down: a single transfer cut off, or a change
      // that got no answer in time while the polls are answered, leaves no
      // banner that no answer would clear.
      if (!this.restarting && document.body.dataset.link === 'down') this.showUnreachable();
      // The banner is the one message while the service is away: every poll
      // fails then, and a message per failed call would pile up. A transfer
      // cut off half-way (an upload) and a change that was not saved still
      // say so on their own.
      if (error.unreachable && !error.write) return;
      if (this.restarting && !error.write) return;
    }
    // Each refused change is said, even the same one twice.
    if (text === this.lastError && !(error && error.write)) return;
    this.lastError = text;
    setTimeout(() => { if (this.lastError === text) this.lastError = ''; }, 10000);
    toast(text);
    // Closed when the service answers again (closeOutageMessages).
    const shown = document.getElementById('toasts').lastElementChild;
    if (outage && shown) shown.dataset.outage = '1';
    return shown;
  }

  // Signed out: every poll stops, nothing more is sent until the operator
  // signs in again (a reload, where the browser asks for the password).
  signOut(error) {
    if (this.signedOut) return;
    this.stopEverything();
    const status = error && error.status;
    let why;
    if (status === 429) why = 'The service refuses sign-ins from this address for a while after too many wrong passwords.';
    else if (passwordWasChanged(error)) why = 'The service no longer accepts the password this window signed in with: the password of this unit was changed after this window signed in.';
    else why = 'The service no longer accepts the password this window signed in with.';
    clear(this.root).append(el('section', { class: 'panel signed-out' },
      el('h1', { text: 'Signed out' }),
      el('p', { text: why }),
      el('p', { text: 'This window has stopped asking the service for anything. Sign in again with the current password.' }),
      el('button', { type: 'button', text: 'Sign in again', onclick: () => location.reload() })));
    this.focusOnly();
  }

  // A page left with one control: the focus goes to it, not to the page's
  // body where the control that had it was.
  focusOnly() {
    const control = this.root.querySelector('button');
    if (control) control.focus();
  }

  // This window changed the password: it signed in with the old one, so it
  // stops here and says what it did.
  passwordChangedHere() {
    if (this.signedOut) return;
    stopAll(401, 'The password was changed in this window.');
    this.stopEverything();
    clear(this.root).append(el('section', { class: 'panel signed-out password-changed' },
      el('h1', { text: 'Password changed' }),
      el('p', { text: 'You changed the password in this window. It signed in with the old password, so it has stopped asking the service for anything.' }),
      el('p', { text: 'Sign in again with the new password. Other windows still open with the old one stop too and say so.' }),
      el('p', { text: 'This browser now signs in as a new device. Browsers that signed in before (and copies of their cookies) stay devices of this unit and sign in with the new password. To end them all (a lost or stolen laptop), stop the service, remove the file device-key from its configuration folder and start it again; while the unit\'s budget of failed sign-ins is spent, that refuses every browser for the rest of the hour, and only the API key gets in.' }),
      el('button', { type: 'button', text: 'Sign in with the new password', onclick: () => location.reload() })));
    this.focusOnly();
  }

  stopEverything() {
    this.signedOut = true;
    this.changingPassword = false;
    stopAll();
    clearInterval(this.healthTimer);
    if (this.page) this.page.stop();
    this.page = null;
    this.changeWatch = null;
    document.getElementById('nav').hidden = true;
    this.banner.dataset.sticky = '';
    this.banner.dataset.kind = '';
    this.banner.hidden = true;
    this.health.className = 'health unknown';
    this.health.textContent = 'Signed out';
    this.health.title = 'Signed out: this window asks the service nothing more';
    this.healthWhy.hidden = true;
    this.sayState();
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
      // On success the window says so itself and stops (passwordChangedHere).
      await changePassword(current.value, next.value, again.value, this);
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
