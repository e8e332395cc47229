// What the page says of a change not known to be saved, and of one that was
// not stored, stays true: a "not stored" follows the field's next readings
// (another value held elsewhere is named, the value sent closes it), a
// change left unsettled on a page the operator has left is settled in words
// on the page shown, and a refused NTP server is told in the time rules'
// words under the field's name. The service's answer to the change is taken
// away in the browser, so that whether it was stored is the test's choice.
// Screenshots go to the artefacts folder.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { DESK, openWindow, restCall, screenshot, sharedService, waitFor } from './service.mjs';
import { axeViolations } from './outage.mjs';

const password = 'operator-pass-7';
const svc = sharedService('settle', { password });

const rest = (method, route, body) => restCall(svc.port, password, method, route, body);

function openPage(hash = '') {
  return openWindow(svc.browser, svc.port, password, { viewport: DESK, url: `/index.html${hash}`, csp: true });
}

const shot = (page, name) => screenshot(page, `settle-${name}`, false);

// Every message the page shows, in the order they come.
const recordToasts = (page) => page.evaluate(() => {
  window.toastsSeen = [];
  new MutationObserver((list) => {
    for (const m of list) for (const n of m.addedNodes) if (n.classList?.contains('toast')) window.toastsSeen.push(`${n.classList.contains('error') ? 'error' : 'info'}: ${n.firstChild.textContent}`);
  }).observe(document.getElementById('toasts'), { childList: true });
});
// The messages standing now, by their text.
const standing = (page) => page.locator('#toasts .toast').evaluateAll((ts) => ts.map((t) => t.firstChild.textContent));
// A control's accessible description.
const description = (locator) => locator.evaluate((e) => (e.getAttribute('aria-describedby') || '').split(/\s+/)
  .map((id) => document.getElementById(id)?.textContent || '').join(' ').trim());
const BACK = 'The service answers again: the messages of its outage are closed and the page shows what it holds.';

// Two fields of two records on two pages.
const FIELDS = [
  {
    name: 'Location', hash: '#system', label: 'Location', route: '/settings', what: 'Location',
    set: (v) => ({ systemLocation: v }), read: (json) => json?.systemLocation,
  },
  {
    name: 'NDI name', hash: '', label: 'NDI name of card 1 bank 2 tile 1', route: '/video/device/0/bank/1/tile/0',
    what: 'Card 1 bank 2 tile 1 NDI name', set: (v) => ({ description: v }), read: (json) => json?.description,
  },
];

async function store(field, value) {
  assert.equal((await rest('PUT', field.route, field.set(value))).status, 200);
  await waitFor(`the service to hold "${value}"`, async () => field.read((await rest('GET', field.route)).json) === value, 30000, 200);
}

// The field's page opened on `value`, stored first: the window and its control.
async function openAt(field, value) {
  await store(field, value);
  const { context, page } = await openPage(field.hash);
  try {
    const control = page.locator(`input[aria-label="${field.label}"]`);
    await control.waitFor({ timeout: 60000 });
    await waitFor('the stored value', async () => (await control.inputValue()) === value, 30000);
    return { context, page, control };
  } catch (e) {
    await context.close();
    throw e;
  }
}

describe('not stored', () => {
  for (const field of FIELDS) {
    it(`a "not stored" follows the field's next readings (${field.name})`, async () => {
      const [BEFORE, SENT, ELSEWHERE] = ['HELD BEFORE', 'SENT LOST', 'SET ELSEWHERE'];
      const { context, page, control } = await openAt(field, BEFORE);
      try {
        // The change's connection fails after it was sent: it never reaches
        // the service, and the page cannot know.
        const url = `**/v2${field.route}`;
        await page.route(url, (route) => (route.request().method() === 'PUT' ? route.abort('connectionreset') : route.continue()));
        await control.fill(SENT);
        await control.press('Enter');
        await page.waitForSelector('.toast.error:has-text("Not known to be saved")', { timeout: 30000 });
        const lost = (held) => `${field.what}: your change was not stored; the service holds "${held}".`;
        await page.waitForSelector(`.toast.error:text-is('${lost(BEFORE)}')`, { timeout: 30000 });
        await page.unroute(url);
        assert.equal(await control.inputValue(), BEFORE);
        assert.equal(await description(control), `Your change was not stored: the service holds "${BEFORE}".`);

        // Changed elsewhere: the field, its description and the message name
        // what the service holds now, never the value it no longer holds.
        await store(field, ELSEWHERE);
        await waitFor('the field to show the new value', async () => (await control.inputValue()) === ELSEWHERE, 30000);
        await waitFor('the description to follow', async () => (await description(control)) === `Your change was not stored: the service holds "${ELSEWHERE}".`, 10000);
        const now = await standing(page);
        assert.deepEqual(now.filter((t) => t.includes('your change was not stored')), [lost(ELSEWHERE)], now.join(' / '));
        assert.equal(now.filter((t) => t.includes(`"${BEFORE}"`)).length, 0, now.join(' / '));
        // At the top, where no control stands half under the sticky header.
        await page.evaluate(() => window.scrollTo(0, 0));
        assert.deepEqual(await axeViolations(page), []);
        await shot(page, `not-stored-followed-${field.name.replace(/ /g, '-')}`);

        // Stored elsewhere as the change asked: nothing is left unsaid.
        await store(field, SENT);
        await waitFor('the message to close', async () => (await standing(page)).every((t) => !t.includes('your change was not stored')), 30000);
        assert.equal(await control.inputValue(), SENT);
        assert.equal(await description(control), '');
        assert.deepEqual(page.problems, []);
      } finally {
        await context.close();
        await store(field, '');
      }
    });
  }
});

describe('a page left', () => {
  const field = FIELDS[0];
  for (const outcome of ['stored', 'not stored']) {
    it(`a change not known to be saved on a page left is settled in words on the page shown (${outcome})`, async () => {
      const [BEFORE, SENT, ELSEWHERE] = ['LEFT BEFORE', 'LEFT SENT', 'LEFT ELSEWHERE'];
      const { context, page, control } = await openAt(field, BEFORE);
      try {
        await recordToasts(page);
        // The service cannot be reached; the change's own connection fails
        // once sent, and it reached the service or not.
        await page.route('**/v2/**', async (route) => {
          const r = route.request();
          if (r.method() === 'PUT' && new URL(r.url()).pathname === `/v2${field.route}`) {
            if (outcome === 'stored') assert.equal((await rest('PUT', field.route, field.set(SENT))).status, 200);
            await route.abort('connectionreset');
            return;
          }
          await route.abort('connectionrefused');
        });
        await control.fill(SENT);
        await control.press('Enter');
        await page.waitForSelector(`.toast.error:has-text("Could not save ${field.what}: Not known to be saved")`, { timeout: 30000 });
        // The operator goes to the overview before the service is back.
        await page.click('#nav a[data-page="overview"]');
        await page.waitForSelector('h1:text-is("Overview")');
        await page.unroute('**/v2/**');
        await page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
        await page.waitForSelector(`.toast.info:has-text("${BACK}")`, { timeout: 30000 });
        const seen = await page.evaluate(() => window.toastsSeen);
        const said = outcome === 'stored'
          ? `info: ${field.what}: stored after all, the service holds "${SENT}".`
          : `error: ${field.what}: your change was not stored; the service holds "${BEFORE}".`;
        const at = seen.indexOf(said);
        assert.ok(at >= 0 && at < seen.indexOf(`info: ${BACK}`), seen.join(' / '));
        assert.equal((await standing(page)).filter((t) => t.includes('Not known to be saved')).length, 0);
        if (outcome === 'not stored') {
          // It stays, and follows what the service holds, from this page too.
          await store(field, ELSEWHERE);
          const lost = `${field.what}: your change was not stored; the service holds "${ELSEWHERE}".`;
          await waitFor('the message to follow', async () => (await standing(page)).includes(lost), 30000);
          assert.equal((await standing(page)).filter((t) => t.includes(`"${BEFORE}"`)).length, 0);
          await shot(page, 'page-left-not-stored');
        }
        assert.deepEqual(page.problems, []);
      } finally {
        await context.close();
        await store(field, '');
      }
    });
  }
});

describe('time rules', () => {
  it('a refused NTP server is told under the field\'s name in the time rules\' words', async () => {
    const before = (await rest('GET', '/timeConfig')).json || {};
    const { context, page } = await openPage('#system');
    try {
      await page.locator('select[aria-label="Time mode"]').selectOption('Automatic');
      const ntp = page.locator('input[aria-label="NTP server 1"]');
      await ntp.fill('not a host!');
      await page.click('button:has-text("Apply time settings")');
      const text = 'Time settings: NTP server 1: NTP server is not a host name or address';
      await page.waitForSelector(`.toast.error:has-text("${text}")`, { timeout: 30000 });
      assert.equal((await standing(page)).filter((t) => /ntpAddress1|pattern/.test(t)).length, 0);
      // Refused, nothing of it is stored; the operator's value stays to be put right.
      assert.equal((await rest('GET', '/timeConfig')).json?.ntpAddress1 ?? '', before.ntpAddress1 ?? '');
      assert.equal(await ntp.inputValue(), 'not a host!');
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });
});
