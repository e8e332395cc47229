// What the operator sees was taken and was seen: audio channel counts the
// engines take and meters as many as the output carries; sources with the
// time discovery last saw them, online again once back, never "not
// answering" while a tile plays them; drop-downs that mark this service's
// former outputs offline; the upload and the time zone as the service keeps
// them, after a restart too. Also what the operator keeps while the pages
// redraw (focus, place, values not sent by a passing key), edits refused
// while the service is away, every window current, and axe-core's rules on
// every page. Screenshots go to the artefacts folder.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  DESK, PHONE, ended, ndiSend, openWindow, restCall, screenshot, sharedService, sleep, startService, stopService,
  tileSel, waitFor, withoutSerialNumber,
} from './service.mjs';
import { axeViolations } from './outage.mjs';

const password = 'operator-pass-7';
const BERLIN = '(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna';
const UTC = '(UTC) Coordinated Universal Time';
// No serial number on this unit, so the host's clock and zone are left
// alone; the host runs UTC.
const svc = sharedService('seen', {
  password,
  prepare: (world) => {
    withoutSerialNumber(world);
    world.env.TZ = 'UTC';
  },
});

const rest = (method, route, body, pw = password) => restCall(svc.port, pw, method, route, body);

function openPage(viewport = DESK, hash = '') {
  return openWindow(svc.browser, svc.port, password, { viewport, url: `/index.html${hash}` });
}

const shot = (page, name, fullPage = true) => screenshot(page, `seen-${name}`, fullPage);

async function sources() {
  return (await rest('GET', '/sources')).json || [];
}

async function source(name) {
  return (await sources()).find((s) => s.name === name);
}

async function start() {
  svc.child = await startService(svc.world, svc.port);
}

describe('audio channels', () => {
  it('the interface offers 2, 8 and 16; the service refuses any other count and names them', async () => {
    for (const channels of [1, 3, 4, 7, 9, 15, 17]) {
      const r = await rest('PUT', '/settings', { audio: { maxChannels: channels } });
      assert.equal(r.status, 400, `${channels}: ${r.text}`);
      assert.match(r.text, /2, 8 or 16/, `${channels}`);
    }
    assert.equal((await rest('GET', '/settings')).json?.audio?.maxChannels, 8, 'the stored count stands');
    const { context, page } = await openPage(DESK, '#system');
    const control = page.locator('select[aria-label="Audio channels"]');
    await control.waitFor({ timeout: 30000 });
    assert.deepEqual(await control.locator('option').evaluateAll((o) => o.map((x) => x.value)), ['2', '8', '16']);
    assert.equal(await control.inputValue(), '8');
    await control.selectOption('16');
    await page.waitForSelector('.toast:has-text("Audio channels: 16")', { timeout: 30000 });
    assert.equal((await rest('GET', '/settings')).json?.audio?.maxChannels, 16);
    // A count refused by the service (as an older service version would
    // take one) goes back to the count in effect, with the reason.
    await page.route('**/v2/settings', (route) => (route.request().method() === 'PUT'
      ? route.fulfill({ status: 400, contentType: 'text/plain', body: 'audio.maxChannels must be 2, 8 or 16.\n' })
      : route.continue()));
    await control.selectOption('2');
    await page.waitForSelector('.toast:has-text("2, 8 or 16")', { timeout: 30000 });
    assert.equal(await control.inputValue(), '16');
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await shot(page, 'audio-channels');
    assert.equal((await rest('PUT', '/settings', { audio: { maxChannels: 8 } })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a tile draws as many meters as its output carries, whatever the setting', async () => {
    assert.equal((await rest('GET', '/settings')).json?.audio?.maxChannels, 8);
    const { context, page } = await openPage(DESK);
    const meters = page.locator(`${tileSel(0, 0, 0)} .meter`);
    // The service's own count for a running tile: the one it sends.
    await waitFor('tile 1 to report its audio channels', async () => {
      const list = (await rest('GET', '/status/tiles')).json || [];
      return Number.isInteger(list[0]?.audioChannels);
    }, 90000, 500);
    const carried = ((await rest('GET', '/status/tiles')).json || [])[0].audioChannels;
    await waitFor(`${carried} meters`, async () => (await meters.count()) === carried, 30000, 300);
    // The output carries 2 while the setting says 8 (an engine that did
    // not take the setting): 2 meters.
    await page.route('**/v2/status/tiles', async (route) => {
      const real = await (await route.fetch()).json();
      await route.fulfill({ json: real.map((s, i) => (i === 0 ? { ...s, audioChannels: 2 } : s)) });
    });
    await waitFor('2 meters', async () => (await meters.count()) === 2, 30000, 300);
    assert.equal(await page.locator(`${tileSel(0, 0, 0)} .meters`).getAttribute('data-channels'), '2');
    await shot(page, 'meters-carried', false);
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('sources', () => {
  it('"Last seen" follows discovery; a source that left keeps its time and is online again once back', async () => {
    const name = 'RELMOTEST (SEEN CAM)';
    let sender = ndiSend(svc.world, 'SEEN CAM');
    await waitFor('the source listed', async () => !!(await source(name)), 90000, 500);
    // The time moves with every discovery while the source is on the network.
    const first = Date.parse((await source(name)).lastSeenTimestamp);
    await waitFor('a later last-seen time', async () => Date.parse((await source(name)).lastSeenTimestamp) > first, 30000, 500);
    const { context, page } = await openPage(DESK, '#sources');
    const row = page.locator(`tr[data-source="${name}"]`);
    await row.waitFor({ timeout: 30000 });
    const cell = row.locator('td.last-seen');
    assert.notEqual(await cell.textContent(), '—');
    await waitFor('the row to show a new time', async () => {
      const shown = await cell.textContent();
      await sleep(3500);
      return (await cell.textContent()) !== shown;
    }, 60000, 0);
    sender.kill('SIGKILL');
    await ended(sender);
    // Off the network: offline, with the time it was last seen, while listed.
    await page.waitForSelector(`tr[data-source="${name}"].offline .badge:has-text("off the network")`, { timeout: 60000 });
    const left = await source(name);
    assert.ok(left, 'still listed');
    assert.equal(left.online, false);
    const kept = await cell.textContent();
    assert.notEqual(kept, '—');
    await sleep(4000);
    assert.equal(await cell.textContent(), kept, 'the time it was last seen stays');
    await shot(page, 'source-left');
    // Back: online at the first discovery that sees it.
    sender = ndiSend(svc.world, 'SEEN CAM');
    await waitFor('the source online again', async () => (await source(name))?.online === true, 30000, 500);
    await page.waitForSelector(`tr[data-source="${name}"]:not(.offline)`, { timeout: 30000 });
    // Once the service has forgotten it, the row of a favourite still says
    // when this window saw it last.
    assert.equal((await rest('PUT', '/favorites', [{ name }])).status, 200);
    sender.kill('SIGKILL');
    await ended(sender);
    await waitFor('the service to drop it', async () => !(await source(name)), 120000, 1000);
    await page.waitForSelector(`tr[data-source="${name}"] .badge:has-text("off the network")`, { timeout: 30000 });
    assert.notEqual(await cell.textContent(), '—');
    await shot(page, 'source-forgotten');
    assert.equal((await rest('PUT', '/favorites', [])).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('no row reads "not answering" while a tile of this service plays the source', async () => {
    const name = 'RELMOTEST (PLAYED CAM)';
    let sender = ndiSend(svc.world, 'PLAYED CAM');
    await waitFor('the source listed', async () => !!(await source(name)), 90000, 500);
    assert.equal((await rest('PUT', '/video/device/1/bank/1/tile/0', { ndiSource: name })).status, 200);
    const overview = await openPage(DESK);
    await overview.page.waitForSelector(`${tileSel(1, 1, 0)}[data-live=true]`, { timeout: 90000 });
    const { context, page } = await openPage(DESK, '#sources');
    const row = page.locator(`tr[data-source="${name}"]`);
    await row.waitFor({ timeout: 30000 });
    // The sender restarts; whenever the tile is live again its row does not
    // say the source is not answering.
    sender.kill('SIGKILL');
    await ended(sender);
    sender = ndiSend(svc.world, 'PLAYED CAM');
    let samplesLive = 0;
    const end = Date.now() + 30000;
    while (Date.now() < end) {
      const live = (await overview.page.locator(`${tileSel(1, 1, 0)}`).getAttribute('data-live')) === 'true';
      const badge = await row.locator('.badge:has-text("not answering")').count();
      if (live) {
        samplesLive += 1;
        assert.equal(badge, 0, 'a source a live tile plays reads "not answering"');
      }
      await sleep(250);
    }
    assert.ok(samplesLive > 0, 'the tile never played the restarted source');
    await shot(page, 'source-played');
    sender.kill('SIGKILL');
    await ended(sender);
    assert.equal((await rest('PUT', '/video/device/1/bank/1/tile/0', { ndiSource: '' })).status, 200);
    assert.deepEqual(page.problems, []);
    await overview.context.close();
    await context.close();
  });

  it("the drop-downs mark this service's former outputs offline while the list still keeps them", async () => {
    const own = (n) => `RELMOTEST (HD CH 0${n})`;
    await waitFor('card 1 outputs listed', async () => {
      const names = (await sources()).map((s) => s.name);
      return [1, 2, 3, 4].every((n) => names.includes(own(n)));
    }, 90000, 500);
    const { context, page } = await openPage(DESK);
    const select = page.locator(`${tileSel(1, 0, 0)} select[aria-label^="Source of card 2"]`);
    await select.waitFor({ timeout: 30000 });
    const option = (n) => select.locator(`option[value="${own(n)}"]`);
    await waitFor('the outputs offered', async () => (await option(1).count()) === 1 && !/offline/.test(await option(1).textContent()), 30000);
    // Card 1 turns to NDI to SDI: its outputs go.
    assert.equal((await rest('PUT', '/video/device/0', { direction: 'DirectionNdiToSdi' })).status, 200);
    // Every one still offered is marked, and one at least is still offered:
    // outputs that merely vanished from the list would show nothing here.
    await waitFor('the former outputs marked offline', async () => {
      let marked = 0;
      for (const n of [1, 2, 3, 4]) {
        if ((await option(n).count()) !== 1) continue;
        if (!/ \(offline(: card 1 turned to NDI → SDI)?\)$/.test(await option(n).textContent())) return false;
        ++marked;
      }
      return marked > 0;
    }, 60000, 250);
    // The service still lists some of them: the mark came from its
    // discovery, not from their being dropped.
    const listed = (await sources()).filter((s) => /\(HD CH 0[1-4]\)$/.test(s.name));
    for (const s of listed) assert.equal(s.online, false, s.name);
    await shot(page, 'former-outputs-offline', false);
    assert.equal((await rest('PUT', '/video/device/0', { direction: 'DirectionSdiToNdi' })).status, 200);
    await waitFor('card 1 outputs back', async () => (await source(own(1)))?.online === true, 120000, 1000);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('upload and time', () => {
  it('after a restart the System page says the stored package was not installed; the time zone shows host and stored', async () => {
    // The stored zone differs from the one the host runs.
    assert.equal((await rest('PUT', '/timeConfig', { timeZone: BERLIN, mode: 'Automatic' })).status, 200);
    const tc = (await rest('GET', '/timeConfig')).json;
    assert.equal(tc.hostTimeZone, UTC);
    assert.equal(tc.timeZone, BERLIN);
    let { context, page } = await openPage(DESK, '#system');
    await page.setInputFiles('input[type=file]', { name: 'pkg.bin', mimeType: 'application/octet-stream', buffer: Buffer.from('package bytes\n') });
    await page.click('button:has-text("Upload")');
    await page.waitForSelector('.upload-state:has-text("Upload complete.")', { timeout: 60000 });
    await context.close();
    const software = (await rest('GET', '/status')).json?.systemAppSwVersion;

    await stopService(svc.child);
    await start();
    ({ context, page } = await openPage(DESK, '#system'));
    const state = page.locator('.update-state');
    await state.waitFor({ state: 'visible', timeout: 30000 });
    assert.match(await state.textContent(), /package is stored on the unit and an update is requested, but not installed/);
    assert.equal((await page.locator('.upload-state').textContent()).trim(), '', 'no message of the last run stands in for the state');
    if (software) await page.waitForSelector(`dd:text-is("${software}")`, { timeout: 30000 });
    assert.equal((await rest('GET', '/status')).json?.systemAppSwVersion, software, 'the software running is unchanged');
    const zone = page.locator('select[aria-label="Time zone"]');
    assert.equal(await zone.inputValue(), BERLIN, 'the control shows the stored zone');
    const note = page.locator('.time-zone-note');
    assert.match(await note.textContent(), new RegExp(`The host runs \\(UTC\\) Coordinated Universal Time; the stored time zone is ${BERLIN.replace(/[()+]/g, '\\$&')}\\.`));
    assert.match(await note.textContent(), /no serial number/);
    await shot(page, 'update-and-zone');
    await context.close();
    // On a phone the same.
    ({ context, page } = await openPage(PHONE, '#system'));
    await page.locator('.update-state').waitFor({ state: 'visible', timeout: 30000 });
    await page.locator('.time-zone-note').waitFor({ timeout: 30000 });
    await shot(page, 'update-and-zone-phone');
    assert.deepEqual(page.problems, []);
    await context.close();
    assert.equal((await rest('PUT', '/timeConfig', { timeZone: UTC })).status, 200);
  });
});

// The bodies of the time settings this window sends.
function timeSent(page) {
  const sent = [];
  page.on('request', (r) => {
    if (r.method() === 'PUT' && new URL(r.url()).pathname === '/v2/timeConfig') sent.push(JSON.parse(r.postData() || 'null'));
  });
  return sent;
}
// Two rereads of the System page's records (every 3 s) and a little.
const twoRereads = () => sleep(7000);

describe('time settings send what the operator chose', () => {
  const WCA = '(UTC+01:00) West Central Africa';
  it('changing only NTP server 2 sends that alone; the stored zone stays', async () => {
    assert.equal((await rest('PUT', '/timeConfig', { timeZone: WCA, mode: 'Automatic', ntpAddress1: 'pool.ntp.org', ntpAddress2: '' })).status, 200);
    const { context, page } = await openPage(DESK, '#system');
    const sent = timeSent(page);
    const ntp2 = page.locator('input[aria-label="NTP server 2"]');
    await ntp2.waitFor({ timeout: 30000 });
    assert.equal(await page.locator('select[aria-label="Time zone"]').inputValue(), WCA, 'the stored zone is shown');
    await ntp2.fill('ntp2.example.org');
    // Focus elsewhere: the edit stays over the rereads all the same.
    await page.locator('input[aria-label="NTP server 1"]').focus();
    await twoRereads();
    assert.equal(await ntp2.inputValue(), 'ntp2.example.org');
    await page.click('button:has-text("Apply time settings")');
    await page.waitForSelector('.toast:has-text("Time settings stored")', { timeout: 30000 });
    assert.deepEqual(sent, [{ ntpAddress2: 'ntp2.example.org' }]);
    const kept = (await rest('GET', '/timeConfig')).json;
    assert.equal(kept.timeZone, WCA);
    assert.equal(kept.mode, 'Automatic');
    assert.equal(kept.ntpAddress1, 'pool.ntp.org');
    assert.equal(kept.ntpAddress2, 'ntp2.example.org');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a zone picked and a manual date typed stay over two rereads and are what is sent and stored', async () => {
    assert.equal((await rest('PUT', '/timeConfig', { timeZone: UTC, mode: 'Automatic', ntpAddress2: '' })).status, 200);
    const { context, page } = await openPage(DESK, '#system');
    const sent = timeSent(page);
    const zone = page.locator('select[aria-label="Time zone"]');
    const mode = page.locator('select[aria-label="Time mode"]');
    const when = page.locator('input[aria-label="Date and time"]');
    await zone.waitFor({ timeout: 30000 });
    await zone.selectOption(BERLIN);
    await mode.selectOption('Manual');
    await when.fill('2026-03-04T05:06:07');
    // Still in the field for the first reread, out of it for the second.
    await sleep(3500);
    assert.equal(await when.inputValue(), '2026-03-04T05:06:07', 'the date while the field has focus');
    await zone.focus();
    await sleep(3500);
    assert.equal(await zone.inputValue(), BERLIN);
    assert.equal(await mode.inputValue(), 'Manual');
    assert.equal(await when.inputValue(), '2026-03-04T05:06:07');
    assert.equal(await when.isVisible(), true);
    await page.click('button:has-text("Apply time settings")');
    await page.waitForSelector('.toast:has-text("Time settings stored")', { timeout: 30000 });
    assert.deepEqual(sent, [{ timeZone: BERLIN, mode: 'Manual', dateTime: '2026-03-04T05:06:07' }]);
    const kept = (await rest('GET', '/timeConfig')).json;
    assert.equal(kept.timeZone, BERLIN);
    assert.equal(kept.mode, 'Manual');
    assert.deepEqual(page.problems, []);
    await context.close();
    assert.equal((await rest('PUT', '/timeConfig', { timeZone: UTC, mode: 'Automatic' })).status, 200);
  });
});

describe('a change made elsewhere, on the overview', () => {
  // Back in the field after leaving it, Enter stores the operator's value
  // (the browser tells no change for a value it reported when the field was
  // left) and Escape takes the stored one; meanwhile the field says it is
  // kept unsent, to a screen reader too.
  for (const [key, kept] of [['Enter', 'TYPED HERE'], ['Escape', 'SET ELSEWHERE']]) {
    it(`a name being edited keeps what was typed, the change is said, leaving sends nothing, ${key} then ${key === 'Enter' ? 'stores it' : 'takes the other'}`, async () => {
      const route = '/video/device/0/bank/0/tile/2';
      assert.equal((await rest('PUT', route, { description: '' })).status, 200);
      const { context, page } = await openPage(DESK);
      const sent = changesSentTo(page, `/v2${route}`);
      const name = page.locator('input[aria-label="NDI name of card 1 bank 1 tile 3"]');
      await name.waitFor({ timeout: 30000 });
      await name.fill('TYPED HERE');
      assert.equal((await rest('PUT', route, { description: 'SET ELSEWHERE' })).status, 200);
      const said = page.locator('.toast:has-text("NDI name of card 1 bank 1 tile 3 was changed elsewhere to")');
      await said.waitFor({ timeout: 20000 });
      assert.match(await said.textContent(), /to "SET ELSEWHERE" while you edited it/);
      assert.equal(await name.inputValue(), 'TYPED HERE');
      await page.keyboard.press('Tab');
      await aPeriod();
      assert.deepEqual(sent, [], 'leaving the field sent it');
      assert.equal((await rest('GET', '/video/devices')).json[0].banks[0].tiles[2].description, 'SET ELSEWHERE');
      assert.equal(await name.inputValue(), 'TYPED HERE');
      assert.match(await name.getAttribute('class'), /\bunsent\b/);
      assert.match(await description(name), /^Not sent: .*the service holds "SET ELSEWHERE".*Enter stores it, Escape takes the stored one\.$/i);
      assert.deepEqual(await axeViolations(page), []);
      // Back in the field, the focus having been elsewhere.
      await name.focus();
      await page.keyboard.press(key);
      if (key === 'Enter') {
        await waitFor('the typed name stored', async () => (await rest('GET', '/video/devices')).json[0].banks[0].tiles[2].description === kept, 15000);
        assert.deepEqual(sent, ['{"description":"TYPED HERE"}'], 'sent once');
        await page.waitForSelector('.toast.info:has-text("Card 1 bank 1 tile 3 NDI name: TYPED HERE")', { timeout: 15000 });
      } else {
        await aPeriod();
        assert.deepEqual(sent, []);
      }
      assert.equal(await name.inputValue(), kept);
      await aPeriod();
      assert.equal(await name.inputValue(), kept);
      assert.doesNotMatch(await name.getAttribute('class') || '', /\bunsent\b/);
      assert.equal(await description(name), '');
      assert.deepEqual(page.problems, []);
      await context.close();
      assert.equal((await rest('PUT', route, { description: '' })).status, 200);
    });
  }

  it('a drop-down that has focus shows a new source, keeps its choice, and leaving sends nothing', async () => {
    const route = '/video/device/1/bank/0/tile/2';
    const { context, page } = await openPage(DESK);
    const sent = changesSentTo(page, `/v2${route}`);
    const select = page.locator('select[aria-label="Source of card 2 bank 1 tile 3"]');
    await select.waitFor({ timeout: 30000 });
    const chosen = await select.inputValue();
    await select.focus();
    const sender = ndiSend(svc.world, 'FOCUSED NEW');
    await waitFor('the new source in the focused drop-down', async () => (await select.locator('option[value="RELMOTEST (FOCUSED NEW)"]').count()) === 1, 90000, 250);
    assert.equal(await focused(page), 'Source of card 2 bank 1 tile 3', 'the drop-down kept focus');
    assert.equal(await select.inputValue(), chosen);
    // It leaves: its entry is marked, still in the list while focused.
    sender.kill('SIGINT');
    await ended(sender);
    await waitFor('the gone source marked', async () => {
      const o = select.locator('option[value="RELMOTEST (FOCUSED NEW)"]');
      return (await o.count()) === 0 || /\(offline\)$/.test(await o.textContent());
    }, 90000, 250);
    await page.keyboard.press('Tab');
    await aPeriod();
    assert.deepEqual(sent, []);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

// Changes this window sent to one route.
function changesSentTo(page, pathname) {
  const sent = [];
  page.on('request', (r) => {
    if (r.method() !== 'GET' && new URL(r.url()).pathname === pathname) sent.push(r.postData());
  });
  return sent;
}

// A control's accessible description.
const description = (locator) => locator.evaluate((e) => (e.getAttribute('aria-describedby') || '').split(/\s+/)
  .map((id) => document.getElementById(id)?.textContent || '').join(' ').trim());

// The operator's focus: what the element it is on is called.
const focused = (page) => page.evaluate(() => {
  const a = document.activeElement;
  return a ? (a.getAttribute('aria-label') || a.textContent.trim() || a.tagName) : '';
});
// Changes this window sent (previews are reads).
function changesSent(page) {
  const sent = [];
  page.on('request', (r) => {
    if (r.method() !== 'GET' && !r.url().includes('/v2/video/previews')) sent.push(`${r.method()} ${new URL(r.url()).pathname} ${r.postData() || ''}`);
  });
  return sent;
}
// Where an element stands in the window: the operator's place. (The page's
// scroll offset is no measure of it: when content above grows, the browser
// keeps the view where it was by scrolling with it.)
const viewTop = (locator) => locator.evaluate((e) => Math.round(e.getBoundingClientRect().top));
// The same place: the page scrolls by whole pixels while its layout is
// fractional, so a kept control may stand up to a pixel from where it stood;
// a place taken (a warning's or a wrapped line's height) is many pixels.
const assertSamePlace = (actual, expected, what) =>
  assert.ok(Math.abs(actual - expected) <= 1, `${what ?? 'the control'} moved from ${expected} to ${actual}`);
// A poll period and a little: redraws that would take the operator's place
// have happened by then.
const aPeriod = () => sleep(1500);

describe("the operator's place", () => {
  it('focus and scroll stay after a switch, a rename and a source choice; Escape closes Settings', async () => {
    const name = 'RELMOTEST (PLACE CAM)';
    const goneName = 'RELMOTEST (PLACE GONE)';
    ndiSend(svc.world, 'PLACE CAM');
    const gone = ndiSend(svc.world, 'PLACE GONE');
    await waitFor('both sources listed', async () => !!(await source(name)) && !!(await source(goneName)), 90000, 500);
    const { context, page } = await openPage(DESK);
    const sw = page.locator('input[aria-label="Enable card 2 bank 1 tile 1"]');
    await sw.waitFor({ timeout: 30000 });
    await sw.focus();
    assert.ok(await page.evaluate(() => window.scrollY) > 0, 'the switch is below the first screen');
    const y = await viewTop(sw);
    await page.keyboard.press('Space');
    await page.waitForSelector('.toast:has-text("Card 2 bank 1 tile 1 switched off")', { timeout: 30000 });
    await aPeriod();
    assert.equal(await focused(page), 'Enable card 2 bank 1 tile 1');
    assertSamePlace(await viewTop(sw), y);
    await page.keyboard.press('Space');
    await page.waitForSelector('.toast:has-text("Card 2 bank 1 tile 1 switched on")', { timeout: 30000 });
    await aPeriod();
    assert.equal(await focused(page), 'Enable card 2 bank 1 tile 1');

    const rename = page.locator('input[aria-label="NDI name of card 1 bank 1 tile 2"]');
    await rename.fill('PLACE NAME');
    await rename.press('Enter');
    await page.waitForSelector('.toast:has-text("Card 1 bank 1 tile 2 NDI name: PLACE NAME")', { timeout: 30000 });
    await aPeriod();
    assert.equal(await focused(page), 'NDI name of card 1 bank 1 tile 2');
    assert.equal(await rename.inputValue(), 'PLACE NAME');

    const chooser = page.locator('select[aria-label="Source of card 2 bank 1 tile 2"]');
    await page.waitForSelector(`select[aria-label="Source of card 2 bank 1 tile 2"] option[value="${name}"]`, { state: 'attached', timeout: 30000 });
    await chooser.focus();
    const y2 = await viewTop(chooser);
    await chooser.selectOption(name);
    await page.waitForSelector(`.toast:has-text("Card 2 bank 1 tile 2 source: ${name}")`, { timeout: 30000 });
    await aPeriod();
    assert.equal(await focused(page), 'Source of card 2 bank 1 tile 2');
    assertSamePlace(await viewTop(chooser), y2);

    // A warning that comes above the chooser (its source stops sending)
    // leaves the chooser where it stands.
    await page.waitForSelector(`select[aria-label="Source of card 2 bank 1 tile 2"] option[value="${goneName}"]`, { state: 'attached', timeout: 30000 });
    await chooser.selectOption(goneName);
    await page.waitForSelector(`.toast:has-text("Card 2 bank 1 tile 2 source: ${goneName}")`, { timeout: 30000 });
    await page.waitForSelector(`${tileSel(1, 0, 1)}[data-live=true]`, { timeout: 90000 });
    const y3 = await viewTop(chooser);
    gone.kill('SIGKILL');
    await page.waitForSelector(`${tileSel(1, 0, 1)} .tile-warning:has-text("No video from the NDI source")`, { timeout: 30000 });
    await aPeriod();
    assert.equal(await focused(page), 'Source of card 2 bank 1 tile 2');
    assertSamePlace(await viewTop(chooser), y3);

    // Escape closes the Settings panel the focus is in.
    const tile = tileSel(0, 0, 2);
    await page.locator(`${tile} details.tile-more summary`).click();
    assert.match(await page.locator(`${tile} details.tile-more summary`).textContent(), /Settings of card 1 bank 1 tile 3/);
    await page.locator(`${tile} input[aria-label="Video of card 1 bank 1 tile 3"]`).focus();
    await page.keyboard.press('Escape');
    assert.equal(await page.locator(`${tile} details.tile-more`).evaluate((d) => d.open), false);
    assert.match(await focused(page), /^Settings of card 1 bank 1 tile 3/);
    assert.deepEqual(page.problems, []);
    await context.close();
    assert.equal((await rest('PUT', '/video/device/0/bank/0/tile/1', { description: '' })).status, 200);
    assert.equal((await rest('PUT', '/video/device/1/bank/0/tile/1', { ndiSource: '' })).status, 200);
  });

  it('one ArrowDown on the direction and the audio channels sends nothing; Enter sends, Escape takes it back', async () => {
    let { context, page } = await openPage(DESK);
    let sent = changesSent(page);
    const dir = page.locator('select[aria-label="Card 2 direction"]');
    await dir.waitFor({ timeout: 30000 });
    await dir.focus();
    await page.keyboard.press('ArrowUp');
    await aPeriod();
    assert.deepEqual(sent, [], 'nothing sent on an arrow key');
    assert.equal((await rest('GET', '/video/devices')).json[1].direction, 'DirectionNdiToSdi');
    await page.keyboard.press('Escape');
    assert.equal(await dir.inputValue(), 'DirectionNdiToSdi', 'Escape takes the stored value back');
    await context.close();

    ({ context, page } = await openPage(DESK, '#system'));
    sent = changesSent(page);
    const channels = page.locator('select[aria-label="Audio channels"]');
    await channels.waitFor({ timeout: 30000 });
    await channels.focus();
    await page.keyboard.press('ArrowDown');
    await sleep(3500);
    assert.deepEqual(sent, [], 'nothing sent on an arrow key');
    assert.equal(await channels.inputValue(), '16', 'the value stepped to stays shown, not sent, over a reread');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.toast:has-text("Audio channels: 16")', { timeout: 30000 });
    assert.equal(sent.length, 1);
    assert.equal((await rest('GET', '/settings')).json?.audio?.maxChannels, 16);
    assert.equal(await focused(page), 'Audio channels');
    assert.equal((await rest('PUT', '/settings', { audio: { maxChannels: 8 } })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a favourite star keeps focus over two redraws and after its own change', async () => {
    const name = 'RELMOTEST (PLACE CAM)';
    await waitFor('the source listed', async () => !!(await source(name)), 90000, 500);
    const { context, page } = await openPage(DESK, '#sources');
    const star = page.locator(`button[aria-label="Favourite ${name}"]`);
    await star.waitFor({ timeout: 30000 });
    await star.focus();
    await sleep(2500);
    assert.equal(await focused(page), `Favourite ${name}`);
    await page.keyboard.press('Enter');
    await page.waitForSelector(`.toast:has-text("${name} added to the favourites")`, { timeout: 30000 });
    await aPeriod();
    assert.equal(await focused(page), `Favourite ${name}`);
    assert.equal(await star.getAttribute('aria-pressed'), 'true');
    await page.keyboard.press('Enter');
    await page.waitForSelector(`.toast:has-text("${name} removed from the favourites")`, { timeout: 30000 });
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('"Remove favourite" hands focus to the next favourite, the last one to a star', async () => {
    const name = 'RELMOTEST (PLACE CAM)';
    const other = 'RELMOTEST (FAV AWAY)';
    assert.equal((await rest('PUT', '/favorites', [{ name }, { name: other }])).status, 200);
    const { context, page } = await openPage(DESK, '#sources');
    const remove = (n) => page.locator(`button[aria-label="Remove favourite ${n}"]`);
    await remove(name).waitFor({ timeout: 30000 });
    await remove(name).focus();
    await page.keyboard.press('Enter');
    await page.waitForSelector(`.toast:has-text("${name} removed from the favourites")`, { timeout: 30000 });
    await waitFor('focus on the next favourite', async () => (await focused(page)) === `Remove favourite ${other}`, 10000, 100);
    await page.keyboard.press('Enter');
    await page.waitForSelector(`.toast:has-text("${other} removed from the favourites")`, { timeout: 30000 });
    await waitFor('focus on a star', async () => /^Favourite /.test(await focused(page)), 10000, 100);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('the phone shows Last seen and Audio of every source', async () => {
    const { context, page } = await openPage(PHONE, '#sources');
    const cell = page.locator('tr[data-source="RELMOTEST (PLACE CAM)"] td.last-seen');
    await cell.waitFor({ timeout: 30000 });
    assert.equal(await page.locator('th:text-is("Last seen")').isVisible(), true);
    assert.equal(await page.locator('th:text-is("Audio")').isVisible(), true);
    const box = await cell.boundingBox();
    assert.ok(box && box.x + box.width <= PHONE.width, 'the column lies within the screen');
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), PHONE.width, 'nothing sticks out sideways');
    await shot(page, 'sources-phone');
    await context.close();
  });
});

describe('every window current', () => {
  it('the monitored pair offers the pairs carried; a stored pair not carried is said on the page and the tiles', async () => {
    assert.equal((await rest('GET', '/settings')).json?.audio?.maxChannels, 8);
    let { context, page } = await openPage(DESK, '#system');
    const pair = page.locator('select[aria-label="Monitored pair"]');
    await pair.waitFor({ timeout: 30000 });
    assert.deepEqual(await pair.locator('option').evaluateAll((o) => o.map((x) => x.textContent)), ['1–2', '3–4', '5–6', '7–8']);
    // The API keeps its 0..8: pair 4 (channels 9–10) is stored.
    assert.equal((await rest('PUT', '/settings', { audio: { monitorPairIndex: 4 } })).status, 200);
    await page.waitForSelector('.pair-note:has-text("Monitored pair 9–10: not carried at 8 channels")', { timeout: 30000 });
    assert.equal(await pair.inputValue(), '4');
    await context.close();
    ({ context, page } = await openPage(DESK));
    await page.waitForSelector(`${tileSel(0, 0, 1)} .meter-note:has-text("monitored pair 9–10: not carried at 8 channels")`, { timeout: 90000 });
    assert.equal((await rest('PUT', '/settings', { audio: { monitorPairIndex: 0 } })).status, 200);
    await page.waitForSelector(`${tileSel(0, 0, 1)} .meter-note:text-is("")`, { state: 'attached', timeout: 30000 });
    // An NDI-to-SDI tile playing a source: the card embeds 16 channels in
    // its SDI output whatever the setting (8), and the tile says so.
    const cam = 'RELMOTEST (PAIR CAM)';
    const sender = ndiSend(svc.world, 'PAIR CAM');
    await waitFor('the source listed', async () => !!(await source(cam)), 90000, 500);
    assert.equal((await rest('PUT', '/video/device/1/bank/0/tile/0', { ndiSource: cam })).status, 200);
    await page.waitForSelector(`${tileSel(1, 0, 0)} .meter-note:has-text("the SDI output carries 16 channels; the Audio channels setting (8) counts those of NDI outputs")`, { timeout: 90000 });
    assert.equal(await page.locator(`${tileSel(1, 0, 0)} .meter`).count(), 16);
    assert.equal((await rest('PUT', '/video/device/1/bank/0/tile/0', { ndiSource: '' })).status, 200);
    sender.kill('SIGKILL');
    await ended(sender);
    await context.close();
  });

  it("a change in one System window shows in another within a period; the host's own zone is stored", async () => {
    const a = await openPage(DESK, '#system');
    const b = await openPage(PHONE, '#system');
    const loc = (p) => p.locator('input[aria-label="Location"]');
    await loc(a.page).waitFor({ timeout: 30000 });
    await loc(b.page).waitFor({ timeout: 30000 });
    await loc(a.page).fill('Rack 7');
    await loc(a.page).press('Enter');
    await a.page.waitForSelector('.toast:has-text("Location: Rack 7")', { timeout: 30000 });
    await waitFor('the other window to show it', async () => (await loc(b.page).inputValue()) === 'Rack 7', 15000, 200);
    // A field being edited keeps what the operator typed; the change is said.
    await loc(b.page).fill('Rack 9 (typing)');
    assert.equal((await rest('PUT', '/settings', { systemLocation: 'Rack 8' })).status, 200);
    await b.page.waitForSelector('.toast:has-text("Location was changed elsewhere")', { timeout: 15000 });
    assert.equal(await loc(b.page).inputValue(), 'Rack 9 (typing)');
    await b.context.close();
    assert.equal((await rest('PUT', '/settings', { systemLocation: '' })).status, 200);

    // The stored zone differs from the host's; the host's is chosen.
    assert.equal((await rest('PUT', '/timeConfig', { timeZone: BERLIN, mode: 'Automatic' })).status, 200);
    const { page } = a;
    await page.waitForSelector('.time-zone-note:has-text("the stored time zone is")', { timeout: 30000 });
    const zone = page.locator('select[aria-label="Time zone"]');
    assert.equal(await zone.inputValue(), BERLIN);
    await zone.selectOption(UTC);
    const apply = page.locator('button:has-text("Apply time settings")');
    await apply.focus();
    const y = await viewTop(apply);
    await page.keyboard.press('Enter');
    await page.waitForSelector(`.toast:has-text("Time zone: ${UTC}")`, { timeout: 30000 });
    assert.equal((await rest('GET', '/timeConfig')).json?.timeZone, UTC);
    await aPeriod();
    assert.equal(await focused(page), 'Apply time settings');
    // The note above it has gone (the stored zone is the host's now).
    assert.equal(await page.locator('.time-zone-note:has-text("the stored time zone is")').count(), 0);
    assertSamePlace(await viewTop(apply), y);
    assert.deepEqual(page.problems, []);
    await a.context.close();
  });
});

describe('outage and accessibility', () => {
  it('axe finds nothing on any page, normal and with a 4K bank', async () => {
    for (const state of ['normal', '4K bank']) {
      if (state === '4K bank') assert.equal((await rest('PUT', '/video/device/0/bank/0', { mode: 'BankMode4K' })).status, 200);
      for (const hash of ['', '#sources', '#system']) {
        // One window per page, looked at on the desk and then on the phone.
        const { context, page } = await openPage(DESK, hash);
        await page.waitForSelector('main .loading', { state: 'detached', timeout: 60000 });
        await aPeriod();
        for (const viewport of [DESK, PHONE]) {
          await page.setViewportSize(viewport);
          assert.deepEqual(await axeViolations(page), [], `${state} ${hash || '#overview'} ${viewport.width}px`);
        }
        await context.close();
      }
    }
    assert.equal((await rest('PUT', '/video/device/0/bank/0', { mode: 'BankModeChannel' })).status, 200);
    // The API browser as this service serves it.
    const { context, page } = await openWindow(svc.browser, svc.port, password, { viewport: DESK, url: '/api/index.html' });
    await page.waitForSelector('.opblock-summary-path', { timeout: 60000 });
    await page.waitForSelector('#servers[aria-label="Server"]', { timeout: 30000 });
    assert.deepEqual(await axeViolations(page), [], 'API browser');
    await context.close();
  });

  it('axe finds nothing in the API browser with an operation open, tried out and executed', async () => {
    const { context, page } = await openWindow(svc.browser, svc.port, password, { viewport: DESK, url: '/api/index.html' });
    await page.waitForSelector('.opblock-summary-path', { timeout: 60000 });
    const operation = page.locator('.opblock.opblock-get')
      .filter({ has: page.locator('.opblock-summary-path', { hasText: /^\/settings$/ }) });
    await operation.locator('.opblock-summary-control').click();
    await operation.locator('.try-out__btn').waitFor({ timeout: 30000 });
    assert.deepEqual(await axeViolations(page), [], 'operation open');
    await operation.locator('.try-out__btn').click();
    await operation.locator('button.execute').waitFor({ timeout: 30000 });
    assert.deepEqual(await axeViolations(page), [], 'tried out');
    await operation.locator('button.execute').click();
    await operation.locator('.live-responses-table .response-col_description .copy-to-clipboard button').waitFor({ timeout: 30000 });
    const copies = await operation.locator('.copy-to-clipboard button').evaluateAll((b) => b.map((x) => x.getAttribute('aria-label')));
    assert.deepEqual(copies, ['Copy the curl command', 'Copy the response body']);
    for (const viewport of [DESK, PHONE]) {
      await page.setViewportSize(viewport);
      assert.deepEqual(await axeViolations(page), [], `executed ${viewport.width}px`);
    }
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('edits during an outage are refused at once; after it every control shows the stored value; axe finds nothing then', async () => {
    const before = (await rest('GET', '/video/devices')).json;
    const { context, page } = await openPage(DESK);
    const system = await openPage(DESK, '#system');
    const sources = await openPage(PHONE, '#sources');
    const rename = page.locator('input[aria-label="NDI name of card 1 bank 2 tile 1"]');
    await rename.waitFor({ timeout: 30000 });
    await system.page.waitForSelector('.info dd', { timeout: 30000 });
    await stopService(svc.child);
    await page.waitForSelector('#banner:has-text("cannot be reached")', { timeout: 30000 });
    await system.page.waitForSelector('.status-note:has-text("Shown as of")', { timeout: 30000 });
    await sources.page.waitForSelector('#banner:has-text("cannot be reached")', { timeout: 30000 });
    for (const [p, name] of [[page, 'overview'], [system.page, 'system'], [sources.page, 'sources']]) {
      assert.deepEqual(await axeViolations(p), [], `unreachable ${name}`);
    }
    await rename.fill('OUTAGE NAME');
    await rename.press('Enter');
    await page.waitForSelector('.toast:has-text("Card 1 bank 2 tile 1 NDI name: Not saved: the service cannot be reached")', { timeout: 10000 });
    assert.equal(await rename.inputValue(), before[0].banks[1].tiles[0].description || '');
    const sw = page.locator('input[aria-label="Enable card 1 bank 2 tile 2"]');
    await sw.uncheck({ force: true }).catch(() => {});
    await page.waitForSelector('.toast:has-text("Card 1 bank 2 tile 2 switch: Not saved")', { timeout: 10000 });
    assert.equal(await sw.isChecked(), true);
    const mode = page.locator('select[aria-label="Card 1 bank 2 mode"]');
    await mode.selectOption('BankModeVideoPlusKey');
    await page.waitForSelector('.toast:has-text("Card 1 bank 2 mode: Not saved")', { timeout: 10000 });
    assert.equal(await mode.inputValue(), 'BankModeChannel');
    await shot(page, 'outage-refused', false);
    await start();
    await page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
    await aPeriod();
    const after = (await rest('GET', '/video/devices')).json;
    assert.deepEqual(after[0].banks[1], before[0].banks[1], 'the service kept its values');
    assert.equal(await rename.inputValue(), after[0].banks[1].tiles[0].description || '');
    assert.equal(await sw.isChecked(), after[0].banks[1].tiles[1].enabled !== false);
    assert.equal(await mode.inputValue(), after[0].banks[1].mode || 'BankModeChannel');
    await system.page.waitForSelector('.status-note', { state: 'hidden', timeout: 30000 });
    assert.deepEqual(page.problems, []);
    await Promise.all([context.close(), system.context.close(), sources.context.close()]);
  });
});
