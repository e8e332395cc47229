// A window's polls and what it shows while it waits: a password changed ten
// times with windows open (no lock-out, a fresh window gets in at once), a
// service that went away (a window asks it about once a second and is back
// at once), and the smaller things an operator sees: refused values, the
// banner, toasts, rows still loading, a change on its way. Screenshots go to
// the artefacts folder.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  DESK, PHONE, openWindow, restCall, screenshot, sharedService, sleep, startService, stopService, tileSel, waitFor,
} from './service.mjs';
import { HEALTH_POLL_MS, READ_DEADLINE_MS, TIMER_SLACK_MS, WRITE_DEADLINE_MS, axeViolations, paused } from './outage.mjs';

let password = 'operator-pass-5';
const svc = sharedService('polls', { password });

const rest = (method, route, body, pw = password) => restCall(svc.port, pw, method, route, body);

// A window of its own (a browser context), with every API request it sends
// and every answer it gets recorded in order.
function openPage(viewport = DESK, hash = '', pw = password) {
  return openWindow(svc.browser, svc.port, pw, {
    viewport,
    url: `/index.html${hash}`,
    prepare: async (context, page) => {
      // Every call of the page's own fetch, in the order the page made them.
      await context.addInitScript(() => {
        const fetch = window.fetch;
        window.fetched = [];
        window.fetch = function (input, init) {
          window.fetched.push(`${(init && init.method) || 'GET'} ${String(input)}`);
          return fetch.apply(this, arguments);
        };
      });
      page.sent = [];
      page.answers = [];
      page.on('request', (r) => { if (r.url().includes('/v2/')) page.sent.push({ at: Date.now(), method: r.method(), url: r.url(), req: r }); });
      page.on('response', (r) => page.answers.push({ at: Date.now(), status: r.status(), url: r.url() }));
    },
  });
}

const shot = (page, name, fullPage = false) => screenshot(page, `polls-${name}`, fullPage);

const LOCKOUT = /too many (wrong passwords|failed logins)/i;

// Whether a page has drawn what it shows from the service.
async function loaded(page, hash) {
  if (hash === '#system') {
    await page.waitForSelector('.status-table tbody tr:not(.loading-row)', { timeout: 60000 });
    await page.waitForSelector('.net-table tbody tr:not(.loading-row)', { timeout: 60000 });
  } else {
    await page.waitForSelector('section.device', { timeout: 60000 });
  }
}

describe('what a window shows while it waits', () => {
  it('a value out of range, or one the service refuses, goes back to the stored one with the message', async () => {
    const stored = (await rest('GET', '/settings')).json?.engineRefreshRate ?? 100;
    const { context, page } = await openPage(DESK, '#system');
    const pair = page.locator('.field:has(> span:text-is("Preview rate (%)")) input');
    await pair.waitFor();
    assert.equal(await pair.inputValue(), String(stored));
    await pair.fill('170');
    await pair.press('Tab');
    await page.waitForSelector('.toast:has-text("Preview rate (%) must be a whole number from 0 to 100")');
    assert.equal(await pair.inputValue(), String(stored));
    // The service says no: the field shows what it keeps, and why.
    await page.route('**/v2/settings', (route) => (route.request().method() === 'PUT'
      ? route.fulfill({ status: 400, contentType: 'application/json', body: JSON.stringify({ message: 'engineRefreshRate refused for this test' }) })
      : route.continue()));
    await pair.fill('50');
    await pair.press('Tab');
    await page.waitForSelector('.toast:has-text("Could not save Preview rate (%): engineRefreshRate refused for this test")');
    assert.equal(await pair.inputValue(), String(stored));
    assert.equal((await rest('GET', '/settings')).json?.engineRefreshRate ?? 100, stored);
    await shot(page, 'refused-value');
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('toasts say what changed', async () => {
    const { context, page } = await openPage();
    const tile = tileSel(0, 0, 0);
    await page.waitForSelector(tile);
    await page.click(`${tile} details.tile-more summary`);
    const video = page.locator(`${tile} label.check:has(> span:text-is("Video")) input`);
    const was = await video.isChecked();
    await video.click();
    const said = `Card 1 bank 1 tile 1: Video ${was ? 'off' : 'on'}`;
    await page.waitForSelector(`.toast:text-is("${said}")`);
    await waitFor('the stored video switch', async () => (await rest('GET', '/video/devices')).json?.[0]?.banks?.[0]?.tiles?.[0]?.videoEnabled === !was);
    await page.locator(`${tile} label.check:has(> span:text-is("Video")) input`).click();
    await page.waitForSelector(`.toast:text-is("Card 1 bank 1 tile 1: Video ${was ? 'on' : 'off'}")`);
    await page.selectOption(`${tile} select[aria-label^="Audio reference level"]`, 'AudioReferenceLevel6dB');
    await page.waitForSelector('.toast:text-is("Card 1 bank 1 tile 1: Audio reference −6 dB")');
    assert.equal(await page.locator('.toast:text-matches("^Saved ")').count(), 0);
    await shot(page, 'toasts');
    await page.selectOption(`${tile} select[aria-label^="Audio reference level"]`, 'AudioReferenceLevel0dB');
    await page.waitForSelector('.toast:text-is("Card 1 bank 1 tile 1: Audio reference 0 dB")');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a rename on a slow network shows as pending until the service answers', async () => {
    const { context, page } = await openPage();
    const name = page.locator('input[aria-label="NDI name of card 1 bank 1 tile 2"]');
    await name.waitFor();
    let open;
    const gate = new Promise((r) => { open = r; });
    await page.route('**/v2/video/device/0/bank/0/tile/1', async (route) => {
      if (route.request().method() === 'PUT') await gate;
      await route.continue();
    });
    await name.fill('SLOW RENAME');
    await name.press('Enter');
    const field = page.locator('.field.pending:has(input[aria-label="NDI name of card 1 bank 1 tile 2"])');
    await field.waitFor({ timeout: 10000 });
    assert.equal(await name.getAttribute('aria-busy'), 'true');
    await shot(page, 'rename-pending');
    // Still pending while the service has not answered, whatever the page polls.
    await sleep(5500);
    assert.equal(await field.count(), 1);
    open();
    await page.waitForSelector('.toast:text-is("Card 1 bank 1 tile 2 NDI name: SLOW RENAME")', { timeout: 30000 });
    await waitFor('the pending mark to go', async () => (await page.locator('.field.pending').count()) === 0, 10000);
    assert.equal((await rest('GET', '/video/devices')).json?.[0]?.banks?.[0]?.tiles?.[1]?.description, 'SLOW RENAME');
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    assert.equal((await rest('PUT', '/video/device/0/bank/0/tile/1', { description: '' })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('network rows read "Loading…" until the interface list has come', async () => {
    for (const [what, viewport] of [['phone', PHONE], ['desk', DESK]]) {
      const context = await svc.browser.newContext({ httpCredentials: { username: 'admin', password }, viewport });
      const page = await context.newPage();
      let open;
      const gate = new Promise((r) => { open = r; });
      // Network rows whose load nobody measures, and an interface list that is slow to come.
      await page.route('**/v2/status', async (route) => {
        const real = await route.fetch();
        const s = await real.json();
        for (const n of s.networkUsage || []) for (const k of ['rx', 'tx']) if (n && n[k]) n[k].state = 'StatusStateUnknown';
        await route.fulfill({ response: real, json: s });
      });
      await page.route('**/v2/net/devices', async (route) => { await gate; await route.continue(); });
      await page.goto(`http://127.0.0.1:${svc.port}/index.html#system`);
      const rows = page.locator('.status-table tbody tr:has(th:text-matches(" (receive|send)$"))');
      await rows.first().waitFor({ timeout: 30000 });
      const waiting = await rows.locator('td:last-child').allTextContents();
      assert.ok(waiting.length > 0 && waiting.every((x) => x === 'Loading…'), `${what}: ${waiting}`);
      assert.equal(await page.locator('.net-table tbody td:text-is("Loading…")').count(), 1);
      await shot(page, `network-loading-${what}`);
      open();
      await waitFor('the links', async () => {
        const v = await rows.locator('td:last-child').allTextContents();
        return v.length > 0 && v.every((x) => /^(link (up|down)|Unknown)$/.test(x));
      }, 30000);
      await page.unrouteAll({ behavior: 'ignoreErrors' });
      await context.close();
    }
  });

  it('the banner lies over the page: nothing moves as it comes and goes', async () => {
    for (const [what, viewport] of [['desk', DESK], ['phone', PHONE]]) {
      const { context, page } = await openPage(viewport);
      await page.waitForSelector('section.device');
      const where = () => page.evaluate(() => [document.querySelector('main').getBoundingClientRect().top,
        document.querySelector('section.device').getBoundingClientRect().top]);
      const before = await where();
      await page.route('**/v2/system/status', async (route) => {
        const real = await (await route.fetch()).json();
        await route.fulfill({ json: { ...real, reconfiguring: true, reconfiguringMsg: 'changing the bank mode' } });
      });
      await page.waitForSelector('#banner:has-text("Reconfiguring")', { state: 'visible', timeout: 15000 });
      assert.deepEqual(await where(), before, `${what}: the page moved as the banner came`);
      const banner = await page.locator('#banner').boundingBox();
      const header = await page.locator('header.topbar').boundingBox();
      assert.ok(Math.abs(banner.y - (header.y + header.height)) <= 1, `${what}: banner at ${JSON.stringify(banner)}, header ${JSON.stringify(header)}`);
      await shot(page, `banner-over-${what}`);
      await page.unrouteAll({ behavior: 'ignoreErrors' });
      await page.waitForSelector('#banner', { state: 'hidden', timeout: 15000 });
      assert.deepEqual(await where(), before, `${what}: the page moved as the banner went`);
      await context.close();
    }
  });

  it('no tile reads "live" under "cannot be reached", going or coming back', async () => {
    const { context, page } = await openPage();
    await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 90000 });
    // Every drawing of the page is looked at.
    await page.evaluate(() => {
      window.disagreements = [];
      const look = () => {
        const banner = document.getElementById('banner');
        const away = !banner.hidden && /cannot be reached/.test(banner.textContent);
        const live = document.querySelectorAll('article.tile[data-live=true]').length;
        if (away && live) window.disagreements.push(`${live} live under "${banner.textContent}"`);
      };
      new MutationObserver(look).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    });
    await page.route('**/v2/**', (route) => route.abort('connectionrefused'));
    await page.waitForSelector('#banner:has-text("cannot be reached")', { state: 'visible', timeout: 15000 });
    await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=unknown]`, { timeout: 15000 });
    await sleep(2500);
    await page.unroute('**/v2/**');
    await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => window.disagreements), []);
    assert.equal(await page.locator('#banner').isVisible(), false);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('service paused', () => {
  // The page's requests held until `open()`: the test sets what the service
  // holds before the page reads it again.
  async function holdRequests(page) {
    let open;
    const gate = new Promise((r) => { open = r; });
    await page.route('**/v2/**', async (route) => { await gate; await route.continue().catch(() => {}); });
    return async () => { open(); await page.unroute('**/v2/**'); };
  }
  // Every message the page shows, in the order they come.
  const recordToasts = (page) => page.evaluate(() => {
    window.toastsSeen = [];
    new MutationObserver((list) => {
      for (const m of list) for (const n of m.addedNodes) if (n.classList?.contains('toast')) window.toastsSeen.push(`${n.classList.contains('error') ? 'error' : 'info'}: ${n.firstChild.textContent}`);
    }).observe(document.getElementById('toasts'), { childList: true });
  });
  // A control's accessible description.
  const description = (locator) => locator.evaluate((e) => (e.getAttribute('aria-describedby') || '').split(/\s+/)
    .map((id) => document.getElementById(id)?.textContent || '').join(' ').trim());
  const BACK = 'The service answers again: the messages of its outage are closed and the page shows what it holds.';

  // The rename reaches the service in the pause or not: either way the
  // records read once it answers again say which, and so does the page.
  for (const [outcome, held] of [['stored', 'PAUSED RENAME'], ['not stored', 'HELD BEFORE']]) {
    it(`a change sent as the service pauses is "Not known to be saved", then shown as the service holds it (${outcome})`, async () => {
      const label = 'NDI name of card 1 bank 2 tile 1';
      const route = '/video/device/0/bank/1/tile/0';
      const tileOf = (list) => list?.[0]?.banks?.[1]?.tiles?.[0] || {};
      assert.equal((await rest('PUT', route, { description: 'HELD BEFORE' })).status, 200);
      const { context, page } = await openPage();
      const name = page.locator(`input[aria-label="${label}"]`);
      await name.waitFor({ timeout: 60000 });
      await waitFor('the stored name', async () => (await name.inputValue()) === 'HELD BEFORE', 30000);
      await recordToasts(page);
      try {
        let reopen;
        await paused(svc.child, async () => {
          await name.fill('PAUSED RENAME');
          await name.press('Enter');
          await page.locator(`.field.pending:has(input[aria-label="${label}"])`).waitFor({ timeout: 5000 });
          await page.waitForSelector('.toast.error:has-text("Card 1 bank 2 tile 1 NDI name: Not known to be saved")',
            { timeout: WRITE_DEADLINE_MS + TIMER_SLACK_MS });
          // It may have been stored: not put back as if refused.
          assert.equal(await name.inputValue(), 'PAUSED RENAME');
          assert.equal(await page.locator('.field.pending').count(), 0);
          await page.waitForSelector('#banner:has-text("not answering")', { state: 'visible', timeout: 10000 });
          reopen = await holdRequests(page);
        });
        // What the service holds when the page reads again, whatever it made
        // of the request it got during the pause.
        await waitFor(`the service to hold "${held}"`, async () => {
          assert.equal((await rest('PUT', route, { description: held })).status, 200);
          return tileOf((await rest('GET', '/video/devices')).json).description === held;
        }, 30000, 500);
        await reopen();
        await page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
        await page.waitForSelector(`.toast.info:has-text("${BACK}")`, { timeout: 30000 });
        assert.equal(await name.inputValue(), held);
        assert.equal(await page.locator('.toast:has-text("Not known to be saved")').count(), 0);
        const seen = await page.evaluate(() => window.toastsSeen);
        const back = seen.indexOf(`info: ${BACK}`);
        if (outcome === 'stored') {
          const said = seen.findIndex((t) => t === 'info: Card 1 bank 2 tile 1 NDI name: stored after all, the service holds "PAUSED RENAME".');
          assert.ok(said >= 0 && said < back, seen.join(' / '));
          assert.equal(await page.locator('.toast.error').count(), 0);
          assert.equal(await description(name), '');
        } else {
          const text = 'Card 1 bank 2 tile 1 NDI name: your change was not stored; the service holds "HELD BEFORE".';
          const said = seen.indexOf(`error: ${text}`);
          assert.ok(said >= 0 && said < back, seen.join(' / '));
          // It stays until read, and the field says it too.
          await sleep(5000);
          assert.equal(await page.locator('.toast.error').filter({ hasText: text }).count(), 1);
          assert.match(await description(name), /not stored: the service holds "HELD BEFORE"/);
          assert.equal(await name.inputValue(), 'HELD BEFORE');
          // At the top, where no control stands half under the sticky header (axe's target size
          // otherwise depends on where the last focus scrolled the page).
          await page.evaluate(() => window.scrollTo(0, 0));
          assert.deepEqual(await axeViolations(page), []);
        }
        // Nothing the operator did stays as an edit: the next redraws keep
        // the service's value.
        await sleep(6000);
        assert.equal(await name.inputValue(), held);
        assert.deepEqual(page.problems, []);
      } finally {
        await context.close();
        assert.equal((await rest('PUT', route, { description: '' })).status, 200);
      }
    });
  }

  it('a Location typed on the phone as the service pauses and is restarted: the page says it was not stored', async () => {
    const BEFORE = 'LOCATION BEFORE';
    assert.equal((await rest('PUT', '/settings', { systemLocation: BEFORE })).status, 200);
    // On disk before the service is ended without a word.
    await sleep(2500);
    const { context, page } = await openPage(PHONE, '#system');
    const location = page.locator('input[aria-label="Location"]');
    await location.waitFor({ timeout: 60000 });
    await waitFor('the stored location', async () => (await location.inputValue()) === BEFORE, 30000);
    await recordToasts(page);
    try {
      process.kill(svc.child.pid, 'SIGSTOP');
      try {
        await location.fill('LOCATION PAUSED');
        await location.press('Enter');
        await page.waitForSelector('.toast.error:has-text("Could not save Location: Not known to be saved")',
          { timeout: WRITE_DEADLINE_MS + TIMER_SLACK_MS });
        assert.equal(await location.inputValue(), 'LOCATION PAUSED');
      } finally {
        // Ended as it hangs, with the request it got unread, and started again.
        process.kill(svc.child.pid, 'SIGKILL');
      }
      await svc.child.exited;
      svc.child = await startService(svc.world, svc.port);
      await page.waitForSelector(`.toast.info:has-text("${BACK}")`, { timeout: 60000 });
      assert.equal((await rest('GET', '/settings')).json?.systemLocation, BEFORE);
      assert.equal(await location.inputValue(), BEFORE);
      const text = `Location: your change was not stored; the service holds "${BEFORE}".`;
      const seen = await page.evaluate(() => window.toastsSeen);
      assert.ok(seen.indexOf(`error: ${text}`) >= 0 && seen.indexOf(`error: ${text}`) < seen.indexOf(`info: ${BACK}`), seen.join(' / '));
      assert.match(await description(location), new RegExp(`not stored: the service holds "${BEFORE}"`));
      await sleep(4000);
      assert.equal(await location.inputValue(), BEFORE);
      assert.equal(await page.locator('.toast.error').filter({ hasText: text }).count(), 1);
      assert.deepEqual(await axeViolations(page), []);
      await shot(page, 'not-stored-phone');
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });

  it('the status region says the state, never its figures; a pause is said once, as not answering', async () => {
    const { context, page } = await openPage();
    await page.waitForSelector('#health.good, #health.maybe, #health.bad', { timeout: 60000 });
    assert.equal(await page.locator('[role=status], [aria-live]').count(), 1, 'one live region');
    // Every text the region takes, as it takes it.
    await page.evaluate(() => {
      const region = document.querySelector('[role=status]');
      window.said = [region.textContent.trim()];
      new MutationObserver(() => {
        const text = region.textContent.trim();
        if (text !== window.said[window.said.length - 1]) window.said.push(text);
      }).observe(region, { subtree: true, childList: true, characterData: true });
    });
    const STATE = /^(Good|Warning|Bad|Unknown)(, reconfiguring)?$/;
    // Several health polls, whatever their figures.
    await sleep(4 * HEALTH_POLL_MS);
    for (const text of await page.evaluate(() => window.said)) assert.match(text, STATE);
    await paused(svc.child, async () => {
      await page.waitForFunction(() => window.said.includes('Unknown: the service is not answering'), null,
        { timeout: READ_DEADLINE_MS + HEALTH_POLL_MS + TIMER_SLACK_MS });
    });
    await page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
    await waitFor('the state to be said again', async () => STATE.test(await page.evaluate(() => window.said[window.said.length - 1])), 30000);
    const said = await page.evaluate(() => window.said);
    for (const text of said) assert.match(text, new RegExp(`${STATE.source}|^Unknown: the service is not answering$`));
    assert.equal(said.filter((t) => t === 'Unknown: the service is not answering').length, 1, said.join(' / '));
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('password change', () => {
  it('ten changes with a System and another window open: no lock-out, a fresh window gets in at once', async (t) => {
    for (let round = 0; round < 10; ++round) {
      const otherHash = round % 2 === 0 ? '#overview' : '#system';
      const changer = await openPage(DESK, '#system');
      const other = await openPage(round % 3 === 2 ? PHONE : DESK, otherHash);
      await Promise.all([loaded(changer.page, '#system'), loaded(other.page, otherHash)]);
      // Polls of both windows are out when the change goes: a different
      // moment each round.
      await sleep(300 + ((round * 389) % 1700));
      const next = `operator-pass-5-${round}`;
      const form = changer.page.locator('section.panel:has(h2:text-is("Password")) form');
      if (round === 0) {
        // A wrong current password changes nothing and the window goes on.
        await form.locator('input[name=current]').fill('not-the-password');
        await form.locator('input[name=new]').fill(next);
        await form.locator('input[name=again]').fill(next);
        await form.locator('button[type=submit]').click();
        await changer.page.waitForSelector('.toast:has-text("Incorrect password")', { timeout: 30000 });
        const since = Date.now();
        await waitFor('the polls to go on', async () => changer.page.sent.some((r) => r.at > since), 10000);
        assert.equal(await changer.page.locator('section.signed-out').count(), 0);
      }
      await form.locator('input[name=current]').fill(password);
      await form.locator('input[name=new]').fill(next);
      await form.locator('input[name=again]').fill(next);
      await form.locator('button[type=submit]').click();
      await changer.page.waitForSelector('section.password-changed', { timeout: 30000 });
      password = next;
      await other.page.waitForSelector('section.signed-out', { timeout: 30000 });
      const otherSeen = Date.now();
      const own = await changer.page.locator('section.password-changed').textContent();
      assert.match(own, /You changed the password in this window/);
      assert.doesNotMatch(own, /perhaps in another window/);
      const said = await other.page.locator('section.signed-out').textContent();
      // The service tells the other window the password was changed, not
      // that it was wrong; the window says so and offers to sign in.
      assert.match(said, /password of this unit was changed/, `round ${round}: ${said}`);
      assert.equal(await other.page.locator('section.signed-out button:text-is("Sign in again")').count(), 1);
      // Each window's one control has the focus, not the page's body.
      assert.equal(await changer.page.evaluate(() => document.activeElement?.textContent), 'Sign in with the new password');
      assert.equal(await other.page.evaluate(() => document.activeElement?.textContent), 'Sign in again');
      if (round === 0) {
        await shot(changer.page, 'password-changed-here');
        await shot(other.page, 'password-changed-elsewhere');
      }
      // The window that changed it asked nothing after the change (in the
      // page's own order: the browser may report a request it started
      // just before, and called off, after the change's).
      const fetched = await changer.page.evaluate(() => window.fetched);
      const put = fetched.findLastIndex((r) => r === 'PUT /v2/system/password');
      assert.ok(put >= 0, `${fetched}`);
      assert.deepEqual(fetched.slice(put + 1), [], `round ${round}: asked after the change`);
      // What reached the service after the change's request had gone: only
      // calls the window had started before, called off or answered.
      const sentPut = changer.page.sent.findLastIndex((r) => r.method === 'PUT' && r.url.endsWith('/v2/system/password'));
      for (const r of changer.page.sent.slice(sentPut + 1)) {
        const answer = await r.req.response().catch(() => null);
        assert.ok(!answer || answer.status() < 400, `round ${round}: ${r.method} ${r.url} answered ${answer?.status()}`);
      }
      // The other window asks nothing more once it has said so.
      await sleep(2500);
      assert.deepEqual(other.page.sent.filter((r) => r.at > otherSeen).map((r) => `${r.method} ${r.url}`), [], `round ${round}: sent after signing out`);
      for (const w of [changer, other]) {
        assert.doesNotMatch(await w.page.locator('body').textContent(), LOCKOUT, `round ${round}`);
        assert.equal(w.page.answers.filter((a) => a.status === 429).length, 0, `round ${round}`);
        assert.deepEqual(w.page.problems, []);
      }
      // A fresh window with the new password gets in at once.
      const fresh = await openPage(DESK, '', password);
      assert.equal(fresh.nav.status(), 200);
      await fresh.page.waitForSelector('section.device', { timeout: 60000 });
      await sleep(1000);
      const refused = fresh.page.answers.filter((a) => a.url.includes('/v2/') && a.status >= 400);
      assert.deepEqual(refused, [], `round ${round}`);
      assert.equal(fresh.page.answers.filter((a) => a.status === 429).length, 0);
      assert.notEqual(await fresh.page.locator('#health').textContent(), 'Signed out');
      for (const w of [changer, other, fresh]) await w.context.close();
      t.diagnostic(`round ${round}: ${other.page.answers.filter((a) => a.status === 401).length} refused polls in the other window`);
    }
    assert.equal((await rest('GET', '/status')).status, 200);
  });
});

describe('service away', () => {
  it('a window asks a stopped service about once a second and is back at once when it answers', async () => {
    const overview = await openPage(DESK);
    const system = await openPage(PHONE, '#system');
    await overview.page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 90000 });
    await loaded(system.page, '#system');
    const stopped = await stopService(svc.child, 'SIGINT');
    assert.equal(stopped.code, 0);
    for (const w of [overview, system]) await w.page.waitForSelector('#banner:has-text("cannot be reached")', { state: 'visible', timeout: 30000 });
    const from = Date.now();
    await sleep(10000);
    const to = Date.now();
    for (const [what, w] of [['overview', overview], ['system', system]]) {
      const n = w.page.sent.filter((r) => r.at >= from && r.at < to).length;
      // About one a second: ten in ten seconds, and one more started at the
      // edge; and it does go on asking (a loaded machine may delay a timer,
      // so the floor is low).
      assert.ok(n <= Math.ceil((to - from) / 1000) + 1, `${what}: ${n} requests in ${to - from} ms`);
      assert.ok(n >= 3, `${what}: only ${n} requests in ${to - from} ms while the service was away`);
    }
    await shot(overview.page, 'service-away');
    svc.child = await startService(svc.world, svc.port);
    const up = Date.now();
    await overview.page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
    await system.page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
    await overview.page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 90000 });
    await system.page.waitForSelector('.status-table tbody tr:not(.state-unknown):not(.loading-row)', { timeout: 30000 });
    // Back on its timers: many requests a second again.
    const again = Date.now();
    await sleep(3000);
    assert.ok(overview.page.sent.filter((r) => r.at >= again).length > 6, 'the overview polls again');
    await shot(overview.page, 'service-back');
    for (const w of [overview, system]) {
      assert.deepEqual(w.page.problems, []);
      await w.context.close();
    }
    console.log(`# back ${Date.now() - up} ms after the service listened`);
  });
});
