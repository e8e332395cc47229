// What the operator sees was taken and was seen: audio channel counts the
// engines take and meters as many as the output carries; sources with the
// time discovery last saw them, online again once back, never "not
// answering" while a tile plays them; drop-downs that mark this service's
// former outputs offline; the upload and the time zone as the service keeps
// them, after a restart too. Screenshots go to the artefacts folder.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  DESK, PHONE, ended, ndiSend, openWindow, restCall, screenshot, sharedService, sleep, startService, stopService,
  tileSel, waitFor, withoutSerialNumber,
} from './service.mjs';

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
        if (!(await option(n).textContent()).endsWith('(offline)')) return false;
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
    assert.equal(await zone.inputValue(), UTC, 'the control shows the zone the host runs');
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
