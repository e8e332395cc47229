// What the operator sees is true: nothing shown live that is not, nothing
// shown good that is unknown. Channels whose frames stopped, a service that
// went away, a window whose password was changed elsewhere, meters of
// channels nobody measures, tiles inside a 4K channel, the upload's result,
// the banner while scrolled, the time settings of a unit without a serial
// number and sources that left the network. Screenshots go to the artefacts
// folder.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import {
  DESK, PHONE, basic, ended, env, ndiSend, openWindow, restCall, screenshot, sharedService, sleep, stopService, tileSel,
  waitFor, withoutSerialNumber,
} from './service.mjs';
import { HEALTH_POLL_MS, READ_DEADLINE_MS, TIMER_SLACK_MS, axeViolations, paused } from './outage.mjs';

let password = 'operator-pass-3';
const svc = sharedService('truth', { password, prepare: withoutSerialNumber });

const rest = (method, route, body, pw = password) => restCall(svc.port, pw, method, route, body);

function openPage(viewport = DESK, hash = '', pw = password) {
  return openWindow(svc.browser, svc.port, pw, { viewport, url: `/index.html${hash}`, csp: true });
}

const shot = (page, name, fullPage = true) => screenshot(page, `truth-${name}`, fullPage);

async function tileStatus(d, b, t) {
  const list = (await rest('GET', '/status/tiles')).json || [];
  return list.find((x) => (x.deviceIdx || 0) === d && (x.bankIdx || 0) === b && (x.tileIdx || 0) === t);
}

async function sourceListed(name) {
  const list = (await rest('GET', '/sources')).json || [];
  return list.some((s) => s.name === name);
}

describe('channels', () => {
  it('a source that stops takes its tile out of "live"', async (t) => {
    const sender = ndiSend(svc.world, 'GONE CAM');
    const name = 'RELMOTEST (GONE CAM)';
    await waitFor('the source listed', () => sourceListed(name), 90000, 500);
    assert.equal((await rest('PUT', '/video/device/1/bank/0/tile/2', { ndiSource: name })).status, 200);
    const { context, page } = await openPage();
    const tile = tileSel(1, 0, 2);
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 90000 });
    const stopped = Date.now();
    sender.kill('SIGKILL');
    await ended(sender);
    await page.waitForSelector(`${tile}[data-live=false]`, { timeout: 30000 });
    t.diagnostic(`left "live" ${Date.now() - stopped} ms after the source stopped`);
    const status = await waitFor('the service to say no pictures come', async () => {
      const s = await tileStatus(1, 0, 2);
      return s && /^No video from the NDI source/.test(s.ndiInputWarning || '') ? s : null;
    }, 30000);
    assert.equal(status.ndiVideoFormat || '', '');
    await page.waitForSelector(`${tile} .tile-warning:has-text("No video from the NDI source")`, { timeout: 30000 });
    assert.equal(await page.locator(`${tile} .live`).textContent(), 'no frames');
    assert.doesNotMatch(await page.locator(`${tile} .tile-status`).textContent(), /NDI \d/);
    // Levels of a channel that does not run are not shown as levels.
    const levels = await page.locator(`${tile} .meter`).evaluateAll((m) => m.map((x) => x.dataset.db));
    assert.ok(levels.every((x) => x === 'not measured'), `${levels}`);
    await shot(page, 'source-gone');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('through a frame synchroniser too, a source that stops takes its tile out of "live"', async () => {
    const sender = ndiSend(svc.world, 'SYNC CAM');
    const name = 'RELMOTEST (SYNC CAM)';
    await waitFor('the source listed', () => sourceListed(name), 90000, 500);
    assert.equal((await rest('PUT', '/video/device/1/bank/1/tile/1', { frameSyncEnabled: true, ndiSource: name })).status, 200);
    const { context, page } = await openPage();
    const tile = tileSel(1, 1, 1);
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 90000 });
    sender.kill('SIGKILL');
    await ended(sender);
    // The card goes on playing the last picture; the tile says none comes.
    await page.waitForSelector(`${tile} .tile-warning:has-text("No video from the NDI source")`, { timeout: 30000 });
    assert.equal(await page.getAttribute(tile, 'data-live'), 'false');
    assert.equal(await page.locator(`${tile} .live`).textContent(), 'no frames');
    await shot(page, 'framesync-source-gone');
    assert.equal((await rest('PUT', '/video/device/1/bank/1/tile/1', { frameSyncEnabled: false, ndiSource: '' })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a UHD source on an HD channel names its format and why it does not play', async () => {
    ndiSend(svc.world, 'UHD CAM', ['--size', '3840x2160', '--rate', '60000/1001']);
    const name = 'RELMOTEST (UHD CAM)';
    await waitFor('the UHD source listed', () => sourceListed(name), 90000, 500);
    assert.equal((await rest('PUT', '/video/device/1/bank/1/tile/0', { ndiSource: name })).status, 200);
    const warning = 'Incompatible format, channel plays HD and SD only while NDI input is UHDp59.94.';
    const status = await waitFor('the warning in the tile status', async () => {
      const s = await tileStatus(1, 1, 0);
      return s && s.ndiInputWarning === warning ? s : null;
    }, 90000);
    assert.equal(status.ndiVideoFormat, 'UHDp59.94');
    const { context, page } = await openPage();
    const tile = tileSel(1, 1, 0);
    await page.waitForSelector(`${tile} .tile-warning:has-text("${warning}")`, { timeout: 30000 });
    assert.equal(await page.locator(`${tile} .live`).textContent(), 'format mismatch');
    assert.equal(await page.getAttribute(tile, 'data-live'), 'false');
    await shot(page, 'format-outside-mode');
    assert.equal((await rest('PUT', '/video/device/1/bank/1/tile/0', { ndiSource: '' })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a status that stops moving shows "no frames since …"', async () => {
    const { context, page } = await openPage();
    const tile = tileSel(0, 0, 0);
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 90000 });
    // The service keeps answering, always with the same status.
    let frozen = null;
    await page.route('**/v2/status/tiles', async (route) => {
      if (!frozen) frozen = await (await route.fetch()).json();
      await route.fulfill({ json: frozen });
    });
    await page.waitForSelector(`${tile} .live:has-text("no frames since")`, { timeout: 30000 });
    assert.equal(await page.getAttribute(tile, 'data-live'), 'false');
    await shot(page, 'status-frozen');
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 30000 });
    await context.close();
  });

  it('a channel the service restarts says so until it runs again', async () => {
    const { context, page } = await openPage();
    const tile = tileSel(0, 0, 1);
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 90000 });
    let restarting = true;
    await page.route('**/v2/status/tiles', async (route) => {
      const list = await (await route.fetch()).json();
      for (const s of list) if ((s.deviceIdx || 0) === 0 && (s.bankIdx || 0) === 0 && s.tileIdx === 1) s.restarting = restarting;
      await route.fulfill({ json: list });
    });
    await page.waitForSelector(`${tile} .live:text-is("restarting")`, { timeout: 30000 });
    assert.equal(await page.getAttribute(tile, 'data-live'), 'false');
    restarting = false;
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 30000 });
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await context.close();
  });

  it('tiles inside a 4K channel show no status of their own', async () => {
    const { context, page } = await openPage();
    await page.waitForSelector(`${tileSel(0, 1, 2)}[data-live=true]`, { timeout: 90000 });
    assert.equal((await rest('PUT', '/video/device/0/bank/1', { mode: 'BankMode4K' })).status, 200);
    await waitFor('the 4K bank', async () => (await rest('GET', '/system/status')).json?.reconfiguring === false
      && (await rest('GET', '/video/devices')).json?.[0]?.banks?.[1]?.mode === 'BankMode4K', 60000, 500);
    for (const t of [1, 2, 3]) {
      const s = await tileStatus(0, 1, t);
      assert.equal(s?.sdiVideoFormat || '', '', `service status of tile ${t}: ${JSON.stringify(s)}`);
      assert.equal(s?.timecode || '', '');
    }
    await page.reload();
    for (const t of [1, 2, 3]) {
      const tile = page.locator(tileSel(0, 1, t));
      await tile.waitFor();
      await sleep(t === 1 ? 2500 : 0);
      assert.equal(await tile.getAttribute('data-live'), 'false');
      assert.equal(await tile.locator('.live').textContent(), 'no channel');
      assert.equal(await tile.locator('.timecode').textContent(), '--:--:--:--');
      assert.match(await tile.locator('.tile-status').textContent(), /no channel of its own/);
    }
    await shot(page, 'fourk-members');
    assert.equal((await rest('PUT', '/video/device/0/bank/1', { mode: 'BankModeChannel' })).status, 200);
    await page.waitForSelector(`${tileSel(0, 1, 2)}[data-live=true]`, { timeout: 90000 });
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('meters', () => {
  it('an unselected 8-channel tile shows 2 measured and 6 not measured; selected, all 8', async () => {
    const r = await rest('PUT', '/settings', { audio: { maxChannels: 8, monitorPairIndex: 1 }, selectedIndicies: '0' });
    assert.equal(r.status, 200, r.text);
    const { context, page } = await openPage();
    const meters = page.locator(`${tileSel(0, 0, 1)} .meter`);
    const unselected = await waitFor('8 meters with levels', async () => {
      const v = await meters.evaluateAll((m) => m.map((x) => x.dataset.db));
      return v.length === 8 && !Number.isNaN(Number(v[2])) ? v : null;
    }, 60000, 300);
    // Pair 1: channels 3 and 4 are measured.
    assert.deepEqual(unselected.map((v) => v === 'not measured'), [true, true, false, false, true, true, true, true], `${unselected}`);
    assert.ok(Number(unselected[2]) > -60 && Number(unselected[3]) > -60, `${unselected}`);
    assert.match(await meters.nth(0).getAttribute('title'), /channel 1: not measured/);
    await shot(page, 'meters-unselected');
    assert.equal((await rest('PUT', '/settings', { selectedIndicies: '0,1' })).status, 200);
    const selected = await waitFor('every channel measured', async () => {
      const v = await meters.evaluateAll((m) => m.map((x) => x.dataset.db));
      return v.length === 8 && v.every((x) => x !== 'not measured') ? v : null;
    }, 60000, 300);
    assert.equal(selected.length, 8);
    assert.equal((await rest('PUT', '/settings', { audio: { maxChannels: 16, monitorPairIndex: 0 }, selectedIndicies: '0' })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('messages', () => {
  it('an upload says what was stored and what happens next', async () => {
    const { context, page } = await openPage(DESK, '#system');
    await page.setInputFiles('input[type=file]', { name: 'junk.bin', mimeType: 'application/octet-stream', buffer: Buffer.from('not a package\n') });
    await page.click('button:has-text("Upload")');
    const state = page.locator('.upload-state');
    await page.waitForSelector('.upload-state:has-text("Upload complete.")', { timeout: 60000 });
    const text = await state.textContent();
    assert.match(text, /junk\.bin \(0\.0 MB\) is stored on the unit as its software package and an update is marked as requested/);
    assert.match(text, /does not check or install the package/);
    assert.equal((await rest('GET', '/system/config')).json?.updateRequest, true);
    await shot(page, 'upload-message');
    await context.close();
  });

  it('the banner stays in view when the page is scrolled to the bottom', async () => {
    for (const [name, viewport] of [['desk', DESK], ['phone', PHONE]]) {
      const { context, page } = await openPage(viewport);
      await page.waitForSelector('section.device');
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await page.route('**/v2/system/status', async (route) => {
        const real = await (await route.fetch()).json();
        await route.fulfill({ json: { ...real, reconfiguring: true, reconfiguringMsg: 'changing the bank mode' } });
      });
      await page.waitForSelector('#banner:has-text("Reconfiguring")', { state: 'visible', timeout: 15000 });
      const box = await page.locator('#banner').boundingBox();
      assert.ok(await page.evaluate(() => window.scrollY) > 0, 'the page did not scroll');
      assert.ok(box && box.y >= 0 && box.y + box.height <= viewport.height, `banner at ${JSON.stringify(box)} (${name})`);
      // The header and banner leave most of a phone's screen to the page.
      const header = await page.locator('header.topbar').boundingBox();
      assert.ok(header.height <= viewport.height * 0.2, `header ${header.height}px of ${viewport.height}px (${name})`);
      await shot(page, `banner-scrolled-${name}`, false);
      // While the engines restart a channel that is not live says so, not "idle".
      assert.equal(await page.locator('article.tile .live:text-is("idle")').count(), 0);
      await page.unrouteAll({ behavior: 'ignoreErrors' });
      await page.waitForSelector('#banner', { state: 'hidden', timeout: 15000 });
      await context.close();
    }
  });

  it('time settings on a unit without a serial number say the clock is left alone', async () => {
    assert.equal(((await rest('GET', '/status')).json?.systemSerialNumber || '').trim(), '');
    const { context, page } = await openPage(DESK, '#system');
    await page.locator('select[aria-label="Time mode"]').selectOption('Automatic');
    await page.click('button:has-text("Apply time settings")');
    await page.waitForSelector('.toast:has-text("Time settings stored; the host\'s clock is left alone on a unit without a serial number.")', { timeout: 30000 });
    assert.equal(await page.locator('.toast:has-text("Time settings applied")').count(), 0);
    await shot(page, 'time-no-serial', false);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('sources', () => {
  it('a favourite and an in-use source stay listed, marked, once they leave the network', async () => {
    const fav = 'RELMOTEST (FAV CAM)';
    const used = 'RELMOTEST (USED CAM)';
    const senders = [ndiSend(svc.world, 'FAV CAM'), ndiSend(svc.world, 'USED CAM')];
    await waitFor('both sources listed', async () => (await sourceListed(fav)) && (await sourceListed(used)), 90000, 500);
    assert.equal((await rest('PUT', '/favorites', [{ name: fav }])).status, 200);
    assert.equal((await rest('PUT', '/video/device/1/bank/0/tile/3', { ndiSource: used })).status, 200);
    const { context, page } = await openPage(DESK, '#sources');
    await page.waitForSelector(`tr[data-source="${fav}"]`, { timeout: 30000 });
    for (const s of senders) s.kill('SIGKILL');
    await Promise.all(senders.map(ended));
    // The rows stay while the service forgets the sources.
    await waitFor('the service to drop both', async () => {
      assert.equal(await page.locator(`tr[data-source="${fav}"]`).count(), 1);
      assert.equal(await page.locator(`tr[data-source="${used}"]`).count(), 1);
      return !(await sourceListed(fav)) && !(await sourceListed(used));
    }, 120000, 500);
    await page.waitForSelector(`tr[data-source="${fav}"].offline .badge:has-text("off the network")`, { timeout: 30000 });
    await page.waitForSelector(`tr[data-source="${used}"].offline .badge:has-text("off the network")`, { timeout: 30000 });
    assert.equal(await page.locator(`tr[data-source="${used}"] .badge:has-text("in use")`).count(), 1);
    await shot(page, 'sources-offline');
    // On a phone the marks wrap rather than widen the page.
    const phone = await openPage(PHONE, '#sources');
    await phone.page.waitForSelector(`tr[data-source="${fav}"] .badge:has-text("off the network")`, { timeout: 30000 });
    const overflow = await phone.page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 1, `the sources page is ${overflow}px wider than a phone screen`);
    await shot(phone.page, 'sources-offline-phone');
    await phone.context.close();
    // The tile's drop-down marks its source as gone.
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#overview`);
    const option = page.locator(`${tileSel(1, 0, 3)} select[aria-label^="Source of card 2"] option[value="${used}"]`);
    await waitFor('the offline mark in the drop-down', async () => (await option.textContent()) === `${used} (offline)`, 30000);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('the video column names formats as the tiles do; ndi-tool counts missing frames only on its own pictures', async () => {
    ndiSend(svc.world, 'FORMAT CAM', ['--size', '1920x1080', '--rate', '60000/1001']);
    const name = 'RELMOTEST (FORMAT CAM)';
    const record = await waitFor('the probed format', async () => {
      const s = ((await rest('GET', '/sources')).json || []).find((x) => x.name === name);
      return s && s.videoFormat ? s : null;
    }, 90000, 500);
    const { context, page } = await openPage(DESK, '#sources');
    const cell = page.locator(`tr[data-source="${name}"] td:nth-child(2)`);
    await cell.waitFor({ timeout: 30000 });
    assert.equal(await cell.textContent(), record.videoFormat.replace(/(\d)[ab]$/, '$1'));
    assert.doesNotMatch(await cell.textContent(), /\d[ab]$/);
    await context.close();

    const recv = (source) => new Promise((resolve) => {
      execFile(env.ndiTool, ['recv', '--source', source, '--seconds', '20', '--expect-frames', '10'],
        { env: svc.world.env, timeout: 90000 }, (error, stdout) => resolve({ code: error ? error.code : 0, stdout }));
    });
    // An ndi-tool sender's pictures carry their numbers: what is missing is
    // counted (a busy machine may drop a few), never a number read from
    // pictures without marks.
    const own = await recv(name);
    const counted = own.stdout.match(/total frames (\d+), missing (\d+),/);
    assert.ok(counted, own.stdout);
    assert.ok(Number(counted[2]) < 1000, own.stdout);
    const service = ((await rest('GET', '/sources')).json || []).map((s) => s.name).find((n) => /HD CH 01/.test(n));
    assert.ok(service, 'the service publishes its first channel');
    const other = await recv(service);
    assert.equal(other.code, 0, other.stdout);
    assert.match(other.stdout, /total frames \d+, missing not counted,/);
  });

  it('buildInfo names the Qt the program runs on', async () => {
    const info = (await rest('GET', '/buildInfo')).json || {};
    const installed = execFileSync('dpkg-query', ['-W', '-f=${Version}', 'libqt5core5a'], { encoding: 'utf8' });
    assert.ok(installed.startsWith(`${info.qtVersion}+`) || installed.startsWith(`${info.qtVersion}-`), `${info.qtVersion} vs ${installed}`);
  });
});

describe('sign-in', () => {
  it('a password changed in one window signs the other out; a fresh window is not locked out', async () => {
    const stale = await openPage();
    await stale.page.waitForSelector('section.device');
    let sentAfter = 0;
    let signedOutAt = null;
    stale.page.on('request', (req) => { if (signedOutAt && req.url().includes('/v2/')) sentAfter += 1; });
    const next = 'operator-pass-4';
    const r = await rest('PUT', '/system/password', { currentPassword: password, newPassword: next });
    assert.equal(r.json?.successful, true, r.text);
    password = next;
    await stale.page.waitForSelector('section.signed-out', { timeout: 30000 });
    signedOutAt = Date.now();
    assert.match(await stale.page.locator('section.signed-out').textContent(), /no longer accepts the password/);
    assert.equal(await stale.page.locator('#health').textContent(), 'Signed out');
    await shot(stale.page, 'signed-out');
    // The fresh window signs in at once and is never refused.
    const statuses = [];
    const fresh = await svc.browser.newContext({ httpCredentials: { username: 'admin', password }, viewport: DESK });
    const page = await fresh.newPage();
    page.on('response', (resp) => statuses.push(resp.status()));
    const nav = await page.goto(`http://127.0.0.1:${svc.port}/index.html`);
    assert.equal(nav.status(), 200);
    await page.waitForSelector('section.device');
    await sleep(6000);
    assert.equal(statuses.filter((s) => s === 429).length, 0, `${statuses}`);
    // The stale window asked nothing more after signing out.
    assert.equal(sentAfter, 0);
    assert.equal(await stale.page.locator('.toast:has-text("Too many")').count(), 0);
    assert.deepEqual(stale.page.problems, []);
    await fresh.close();
    await stale.context.close();
  });
});

describe('sign-in pages', () => {
  it('a wrong password and a paused sign-in get pages a person can read', async () => {
    const load = (pw) => fetch(`http://127.0.0.1:${svc.port}/index.html`, {
      headers: { Authorization: basic(pw), Accept: 'text/html,application/xhtml+xml' },
    });
    const wrong = await load('not-the-password');
    assert.equal(wrong.status, 401);
    assert.match(wrong.headers.get('www-authenticate') || '', /^Basic realm=/);
    const page = await wrong.text();
    assert.match(page, /<h1>Not signed in<\/h1>/);
    assert.doesNotMatch(page, /QHttpEngine|website owner/);
    // Wrong passwords until the address is paused.
    let paused = null;
    for (let i = 0; i < 12 && !paused; ++i) {
      const r = await load(`wrong-${i}`);
      if (r.status === 429) paused = r;
      else assert.equal(r.status, 401);
    }
    assert.ok(paused, 'no pause after a dozen wrong passwords');
    const text = await paused.text();
    assert.match(paused.headers.get('content-type') || '', /^text\/html/);
    assert.match(text, /<h1>Sign-in paused<\/h1>/);
    assert.match(text, /try again in \d+ s/);
    // Programs still get the message as JSON.
    const api = await fetch(`http://127.0.0.1:${svc.port}/v2/status`, { headers: { Authorization: basic('wrong'), 'X-Requested-With': 'XMLHttpRequest' } });
    assert.equal(api.status, 429);
    assert.match((await api.json()).message, /Too many failed logins/);
    // The pause runs out: a request without a password is asked for one
    // again (a browser sends its password only then). A remembered password
    // is no sign of it: it is let through during the pause too.
    await waitFor('the pause to end', async () => (await fetch(`http://127.0.0.1:${svc.port}/v2/status`)).status === 401, 120000, 1000);
    assert.equal((await rest('GET', '/status')).status, 200);
  });
});

describe('service paused', () => {
  it('a paused service is marked on every page within the deadline plus one poll, and is current again after it', async () => {
    const sender = ndiSend(svc.world, 'PAUSE CAM');
    const windows = [];
    try {
      const overview = await openPage(DESK);
      const system = await openPage(DESK, '#system');
      const sources = await openPage(PHONE, '#sources');
      windows.push(overview, system, sources);
      await overview.page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 90000 });
      await overview.page.waitForSelector('#health.good, #health.maybe, #health.bad');
      await system.page.waitForSelector('.info dd', { timeout: 30000 });
      await sources.page.waitForSelector('table.sources tr:has-text("PAUSE CAM")', { timeout: 60000 });
      const within = READ_DEADLINE_MS + HEALTH_POLL_MS + TIMER_SLACK_MS;
      await paused(svc.child, async () => {
        const since = Date.now();
        const marked = (w, sel) => w.page.waitForSelector(sel, { state: 'visible', timeout: within });
        await Promise.all([
          ...windows.map((w) => marked(w, '#banner:has-text("The service is not answering")')),
          marked(overview, '#health.unknown:text-is("Unknown")'),
          marked(overview, `${tileSel(0, 0, 0)}[data-live=unknown]`),
          marked(system, '#health.unknown'),
          // The clock the service read last stands greyed, with its time.
          marked(system, 'section.stale-facts .info dd'),
          marked(system, '.status-note:has-text("not answering"):has-text("Shown as of")'),
          marked(sources, 'table.sources.stale-facts tr:has-text("PAUSE CAM")'),
          marked(sources, '.as-of:has-text("not answering")'),
        ]);
        console.log(`# marked ${Date.now() - since} ms after the pause`);
        assert.equal(await overview.page.locator('article.tile[data-live=true]').count(), 0);
        assert.equal(await overview.page.locator('.live.on').count(), 0);
        await shot(overview.page, 'service-paused', false);
        for (const [w, name] of [[overview, 'overview'], [system, 'system'], [sources, 'sources']]) {
          assert.deepEqual(await axeViolations(w.page), [], `not answering: ${name}`);
        }
      });
      for (const w of windows) await w.page.waitForSelector('#banner', { state: 'hidden', timeout: 30000 });
      await overview.page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 60000 });
      await overview.page.waitForSelector('#health.good, #health.maybe, #health.bad', { timeout: 30000 });
      await system.page.waitForSelector('.status-note', { state: 'hidden', timeout: 30000 });
      assert.equal(await system.page.locator('section.stale-facts').count(), 0);
      await sources.page.waitForSelector('table.sources:not(.stale-facts)', { timeout: 30000 });
      for (const w of windows) assert.deepEqual(w.page.problems, []);
    } finally {
      sender.kill('SIGKILL');
      for (const w of windows) await w.context.close();
    }
  });
});

describe('service away', () => {
  it('with the service stopped the health mark and the tiles say "unknown"', async () => {
    const { context, page } = await openPage();
    await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 90000 });
    await page.waitForSelector('#health.good, #health.maybe, #health.bad');
    const stopped = await stopService(svc.child, 'SIGINT');
    assert.equal(stopped.code, 0);
    await page.waitForSelector('#health.unknown:has-text("Unknown")', { timeout: 30000 });
    await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=unknown]`, { timeout: 30000 });
    assert.equal(await page.locator('article.tile[data-live=true]').count(), 0);
    assert.equal(await page.locator('.live.on').count(), 0);
    await shot(page, 'service-stopped');
    await context.close();
  });
});
