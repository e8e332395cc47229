// The operator interface in the system Chromium, against `ndirelmo` on
// simulated cards with the stand-in NDI runtime.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import {
  freePort, initialPassword, launchBrowser, makeWorld, ndiSend, openWindow, replaceInitialPassword, restCall,
  previewPicture, screenshot, serviceLog, sleep, startService, stopService, superviseService, tileSel, waitFor,
} from './service.mjs';

const NEW_PASSWORD = 'operator-pass-1';
let browser;

before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const rest = restCall;

// A service whose initial password has already been replaced.
// A service that fails to get ready is stopped at once: nothing else would
// end it, and node would wait for it until the test's time-out.
async function readyService(name) {
  const world = makeWorld(name);
  try {
    const port = await freePort();
    const child = await startService(world, port);
    await replaceInitialPassword(world, port, NEW_PASSWORD);
    return { world, port, child };
  } catch (e) {
    await world.cleanup();
    throw e;
  }
}

function openPage(port, password, viewport = { width: 1280, height: 800 }) {
  return openWindow(browser, port, password, { viewport, url: '/', csp: true });
}

const shot = screenshot;

describe('first start', () => {
  it('the initial password works once, a new one is required, the old one then fails', async (t) => {
    const world = makeWorld('first');
    t.after(() => world.cleanup());
    const port = await freePort();
    await startService(world, port);
    const initial = initialPassword(world);
    assert.ok(initial.length >= 16);

    const { context, page } = await openPage(port, initial);
    await page.waitForSelector('form.first-start');
    await page.fill('form.first-start input[name=current]', initial);
    await page.fill('form.first-start input[name=new]', NEW_PASSWORD);
    await page.fill('form.first-start input[name=again]', NEW_PASSWORD);
    await page.click('form.first-start button[type=submit]');
    await page.waitForSelector('text=Password changed');
    // The page's one control has the focus, not the body the form was in.
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Sign in with the new password');
    await context.close();

    assert.equal(fs.existsSync(path.join(world.dir, 'config', 'initial-password')), false);
    assert.equal((await rest(port, initial, 'GET', '/status')).status, 401);
    assert.equal((await rest(port, NEW_PASSWORD, 'GET', '/status')).status, 200);

    const next = await openPage(port, NEW_PASSWORD);
    await next.page.waitForSelector('section.device');
    assert.equal(await next.page.locator('form.first-start').count(), 0);
    assert.deepEqual(next.page.problems, []);
    await next.context.close();
  });
});

describe('overview', () => {
  let svc;
  before(async () => { svc = await readyService('overview'); });
  after(async () => { await svc.world.cleanup(); });

  it('shows both cards; previews move and meters follow the tone', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.waitForSelector('section.device');
    assert.equal(await page.locator('section.device').count(), 2);
    const first = await waitFor('a preview picture', async () => previewPicture(page, 0, 0, 0));
    const second = await waitFor('the preview to change', async () => {
      await sleep(500);
      const picture = await previewPicture(page, 0, 0, 0);
      return picture && picture !== first ? picture : null;
    }, 10000);
    assert.notEqual(first, second);
    // Measured levels: until the tile's channel is live, its meters say
    // "not measured".
    const levels = await waitFor('audio levels', async () => {
      const v = await page.locator(`${tileSel(0, 0, 0)} .meter`).evaluateAll((m) => m.map((x) => x.dataset.db));
      return v.length > 0 && v.some((x) => x !== 'silence' && x !== 'not measured') ? v : null;
    });
    assert.ok(levels.some((x) => Number(x) > -40), `levels ${levels}`);
    await waitFor('a live SDI-to-NDI tile', async () => (await page.locator(`${tileSel(0, 0, 0)}[data-live=true]`).count()) === 1);
    await shot(page, 'overview');
    const phone = await browser.newContext({ httpCredentials: { username: 'admin', password: NEW_PASSWORD }, viewport: { width: 390, height: 844 } });
    const p2 = await phone.newPage();
    await p2.goto(`http://127.0.0.1:${svc.port}/`);
    await p2.waitForSelector('section.device');
    const overflow = await p2.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 1, `page is ${overflow}px wider than a phone screen`);
    await phone.close();
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('the system page shows status rows and keeps a screenshot', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#system`);
    await page.waitForSelector('.status-table tr');
    await shot(page, 'system');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('the API browser shows the operations under its security policy', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    // The bundle of the API browser is large; a busy machine takes its time.
    await page.goto(`http://127.0.0.1:${svc.port}/api/`, { timeout: 120000 });
    await page.waitForSelector('.opblock-summary-path:has-text("/buildInfo")', { timeout: 120000 });
    await page.click('.opblock-summary-path:has-text("/buildInfo")');
    await page.click('button:has-text("Try it out")');
    await page.click('button:has-text("Execute")');
    await page.waitForSelector('.responses-table .response-col_status:has-text("200")', { timeout: 60000 });
    await shot(page, 'api-browser');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('an API error is shown to the operator', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.waitForSelector('section.device');
    await page.route('**/v2/video/device/0', (route) => route.fulfill({ status: 500, body: 'card is busy' }));
    await page.selectOption(`section.device[data-device="0"] select[aria-label="Card 1 genlock"]`, 'GenlockSourceDeviceReference');
    await page.waitForSelector('.toast:has-text("card is busy")');
    await context.close();
  });
});

describe('settings reach the engine', () => {
  it('a card rate changed in the interface reaches the engine and survives a restart', async (t) => {
    const svc = await readyService('rate');
    t.after(() => svc.world.cleanup());
    ndiSend(svc.world, 'PAL SOURCE', ['--rate', '25/1']);
    let { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.waitForSelector('section.device[data-device="1"]');
    await page.selectOption('select[aria-label="Card 2 rate"]', 'PAL');
    await waitFor('the stored rate', async () => (await rest(svc.port, NEW_PASSWORD, 'GET', '/video/devices')).json?.[1]?.rateType === 'PAL');
    await page.selectOption(`${tileSel(1, 0, 0)} select[aria-label^="Source of card 2"]`, 'RELMOTEST (PAL SOURCE)').catch(async () => {
      await waitFor('the PAL source in the list', async () => {
        await page.reload();
        await page.waitForSelector('section.device[data-device="1"]');
        const opts = await page.locator(`${tileSel(1, 0, 0)} select option`).allTextContents();
        return opts.includes('RELMOTEST (PAL SOURCE)');
      });
      await page.selectOption(`${tileSel(1, 0, 0)} select[aria-label^="Source of card 2"]`, 'RELMOTEST (PAL SOURCE)');
    });
    const format = await waitFor('the output running at the PAL rate', async () => {
      const list = (await rest(svc.port, NEW_PASSWORD, 'GET', '/status/tiles')).json || [];
      const s = list.find((x) => x.deviceIdx === 1 && (x.bankIdx || 0) === 0 && (x.tileIdx || 0) === 0);
      return s && /50|25/.test(s.sdiVideoFormat || '') ? s.sdiVideoFormat : null;
    }, 90000);
    assert.match(format, /50|25/);
    await context.close();

    const stopped = await stopService(svc.child, 'SIGINT');
    assert.equal(stopped.code, 0, serviceLog(svc.world, svc.port));
    const port = await freePort();
    await startService(svc.world, port);
    ({ context, page } = await openPage(port, NEW_PASSWORD));
    await page.waitForSelector('select[aria-label="Card 2 rate"]');
    assert.equal(await page.inputValue('select[aria-label="Card 2 rate"]'), 'PAL');
    await context.close();
  });
});

describe('NDI sources', () => {
  let svc;
  before(async () => { svc = await readyService('sources'); });
  after(async () => { await svc.world.cleanup(); });

  it('a new source is listed and makes an NDI-to-SDI tile live', async () => {
    ndiSend(svc.world, 'UI CAM');
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#sources`);
    await page.waitForSelector('tr[data-source="RELMOTEST (UI CAM)"]', { timeout: 60000 });
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#overview`);
    const sel = `${tileSel(1, 0, 1)} select[aria-label^="Source of card 2"]`;
    await waitFor('the source in the tile list', async () => {
      const opts = await page.locator(`${sel} option`).allTextContents();
      if (opts.includes('RELMOTEST (UI CAM)')) return true;
      await page.reload();
      await page.waitForSelector(sel);
      return false;
    });
    await page.selectOption(sel, 'RELMOTEST (UI CAM)');
    await page.waitForSelector(`${tileSel(1, 0, 1)}[data-live=true]`, { timeout: 90000 });
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a hostile source name shows as text and runs nothing', async () => {
    const hostile = '<img src=x onerror=window.__pwned=1>';
    ndiSend(svc.world, hostile);
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#sources`);
    const cell = page.locator('.source-name', { hasText: hostile });
    await cell.first().waitFor({ timeout: 60000 });
    assert.equal(await cell.first().textContent(), `RELMOTEST (${hostile})`);
    assert.equal(await page.locator('.source-name img').count(), 0);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#overview`);
    await page.waitForSelector('section.device');
    await sleep(1000);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await page.locator('article.tile img:not(.preview)').count(), 0);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('software upload', () => {
  let svc;
  before(async () => { svc = await readyService('upload'); });
  after(async () => { await svc.world.cleanup(); });

  it('a 50 MB upload shows its progress and completes', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#system`);
    const bytes = Buffer.alloc(50 * 1000 * 1000);
    for (let i = 0; i < bytes.length; i += 4096) bytes[i] = i & 0xff;
    // Handing 50 MB to the browser takes a while on a busy machine.
    await page.setInputFiles('input[type=file]', { name: 'update.pkg', mimeType: 'application/octet-stream', buffer: bytes },
      { timeout: 120000 });
    await page.click('button:has-text("Upload")');
    await page.waitForSelector('.upload-state:has-text("Upload complete.")', { timeout: 120000 });
    assert.equal(await page.evaluate(() => document.querySelector('progress').value), 100);
    await page.waitForSelector('.update-log li:has-text("Upload complete")');
    // The service keeps the package in a folder of its own configuration folder.
    const uploadPath = path.join(svc.world.dir, 'config', 'upload', 'upload.pkg');
    const stored = fs.readFileSync(uploadPath);
    assert.equal(fs.statSync(path.dirname(uploadPath)).mode & 0o077, 0);
    assert.equal(stored.length, bytes.length);
    assert.ok(stored.equals(bytes));
    await context.close();
  });

  it('a page chosen while the first health poll is out is drawn once', async () => {
    const context = await browser.newContext({ httpCredentials: { username: 'admin', password: NEW_PASSWORD } });
    const page = await context.newPage();
    // The first status answer comes late, as on a busy service.
    let first = true;
    await page.route('**/v2/status', async (route) => {
      if (first) { first = false; await new Promise((r) => setTimeout(r, 1500)); }
      await route.continue();
    });
    await page.goto(`http://127.0.0.1:${svc.port}/index.html`);
    await page.evaluate(() => { location.hash = '#system'; });
    const input = page.locator('input[type=file]');
    await input.waitFor();
    await input.evaluate((e) => { e.dataset.mark = 'first'; });
    // Well past the late answer: the controls the operator has are still the page's.
    await new Promise((r) => setTimeout(r, 3000));
    assert.equal(await page.locator('input[type=file][data-mark=first]').count(), 1);
    assert.equal(await page.locator('h1:has-text("System")').count(), 1);
    await context.close();
  });

  it('a cut-off upload shows the error', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#system`);
    await page.route('**/v2/upload', (route) => route.abort('connectionreset'));
    await page.setInputFiles('input[type=file]', { name: 'update.pkg', mimeType: 'application/octet-stream', buffer: Buffer.alloc(1000000, 7) });
    await page.click('button:has-text("Upload")');
    await page.waitForSelector('.upload-state:has-text("Upload failed")');
    await page.waitForSelector('.toast:has-text("Upload failed")');
    await context.close();
  });

  it('a refused upload shows the service\'s reason, not its JSON', async () => {
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#system`);
    const reason = 'Error: another upload is in progress; try again once it has finished';
    await page.route('**/v2/upload', (route) => route.fulfill({
      status: 409, contentType: 'application/json', body: JSON.stringify({ message: reason }),
    }));
    await page.setInputFiles('input[type=file]', { name: 'update.pkg', mimeType: 'application/octet-stream', buffer: Buffer.alloc(1000, 7) });
    await page.click('button:has-text("Upload")');
    await page.waitForSelector(`.upload-state:has-text("${reason}")`);
    assert.ok(!(await page.locator('.upload-state').innerText()).includes('{'), 'the JSON is shown as it is');
    await context.close();
  });
});

// What the operator sees is what the service does.
async function tileStatus(port, d, b, t) {
  const list = (await rest(port, NEW_PASSWORD, 'GET', '/status/tiles')).json || [];
  return list.find((x) => (x.deviceIdx || 0) === d && (x.bankIdx || 0) === b && (x.tileIdx || 0) === t);
}

async function sourceRecord(port, name) {
  const list = (await rest(port, NEW_PASSWORD, 'GET', '/sources')).json || [];
  return list.find((x) => x.name === name);
}

describe('true status', () => {
  it('a source announced again at a new address shows online', async (t) => {
    const svc = await readyService('moving');
    t.after(() => svc.world.cleanup());
    const name = 'RELMOTEST (MOVING CAM)';
    const first = ndiSend(svc.world, 'MOVING CAM');
    const before = await waitFor('the source probed online', async () => {
      const s = await sourceRecord(svc.port, name);
      return s && s.online === true ? s : null;
    }, 90000);
    // The sender goes and comes back under its name at another address, as a
    // channel switched off and on does.
    first.kill('SIGTERM');
    await new Promise((r) => (first.exitCode !== null || first.signalCode !== null ? r() : first.on('exit', r)));
    ndiSend(svc.world, 'MOVING CAM');
    const after = await waitFor('the record at the new address, online', async () => {
      const s = await sourceRecord(svc.port, name);
      return s && s.url !== before.url && s.online === true ? s : null;
    }, 90000);
    assert.notEqual(after.url, before.url);
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#sources`);
    const row = page.locator(`tr[data-source="${name}"]`);
    await row.waitFor({ timeout: 30000 });
    await waitFor('the row shown online', async () => !(await row.getAttribute('class') || '').includes('offline'), 30000);
    await shot(page, 'source-new-address');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a source at a rate the card cannot play shows the warning on its tile', async (t) => {
    const svc = await readyService('mismatch');
    t.after(() => svc.world.cleanup());
    // Card 2 stays at its default rate, NTSC Fractional; the source is PAL.
    ndiSend(svc.world, 'PAL CAM', ['--rate', '25/1']);
    await waitFor('the PAL source listed', async () => !!(await sourceRecord(svc.port, 'RELMOTEST (PAL CAM)')), 60000);
    const put = await rest(svc.port, NEW_PASSWORD, 'PUT', '/video/device/1/bank/0/tile/0', { ndiSource: 'RELMOTEST (PAL CAM)' });
    assert.equal(put.status, 200, put.text);
    const warning = 'Incompatible rate configuration, device is set to NTSC Fractional while NDI input is PAL.';
    const status = await waitFor('the warning in the tile status', async () => {
      const s = await tileStatus(svc.port, 1, 0, 0);
      return s && s.ndiInputWarning === warning ? s : null;
    }, 90000);
    assert.match(status.ndiVideoFormat || '', /25|50/);
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    const tile = page.locator(tileSel(1, 0, 0));
    await page.waitForSelector(`${tileSel(1, 0, 0)} .tile-warning:has-text("${warning}")`, { timeout: 30000 });
    assert.equal(await tile.locator('.live').textContent(), 'rate mismatch');
    assert.match(await tile.locator('.tile-status').textContent(), /NDI .*(25|50)/);
    await shot(page, 'rate-mismatch-warning');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('statistics: no files gives a message; switched on, the download holds CSV files', async (t) => {
    const svc = await readyService('stats');
    t.after(() => svc.world.cleanup());
    const { context, page } = await openPage(svc.port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${svc.port}/index.html#system`);
    await page.click('button:has-text("Download statistics")');
    await page.waitForSelector('.stats-state:has-text("no statistics files")', { timeout: 30000 });

    ndiSend(svc.world, 'STATS CAM');
    await waitFor('the source listed', async () => !!(await sourceRecord(svc.port, 'RELMOTEST (STATS CAM)')), 60000);
    const put = await rest(svc.port, NEW_PASSWORD, 'PUT', '/video/device/1/bank/0/tile/0', { ndiSource: 'RELMOTEST (STATS CAM)' });
    assert.equal(put.status, 200, put.text);
    const box = page.locator('input[name=statsLogging]');
    await box.waitFor();
    assert.equal(await box.isChecked(), false);
    await box.check();
    await page.waitForSelector('.toast:has-text("Statistics logging is on")');
    assert.equal((await rest(svc.port, NEW_PASSWORD, 'GET', '/debug')).json?.statsLogging, true);
    // The files land in the service's own folder, never its working directory.
    const statsDir = path.join(svc.world.dir, 'config', 'stats');
    await waitFor('statistics rows of the playing channel', async () => {
      const files = fs.existsSync(statsDir) ? fs.readdirSync(statsDir).filter((f) => f.endsWith('.csv')) : [];
      return files.some((f) => fs.statSync(path.join(statsDir, f)).size > 0);
    }, 120000);
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: 60000 }).catch(async (e) => {
        throw new Error(`${e.message}; the page says: ${await page.locator('.stats-state').textContent()}`);
      }),
      page.click('button:has-text("Download statistics")'),
    ]);
    assert.equal(download.suggestedFilename(), 'csvfiles.tgz');
    const saved = path.join(svc.world.dir, 'csvfiles.tgz');
    await download.saveAs(saved);
    const names = execFileSync('/bin/tar', ['tzf', saved], { encoding: 'utf8' }).split('\n').filter(Boolean);
    assert.ok(names.some((n) => /^D1_B0_C0_\d+\.csv$/.test(n)), `archive holds ${names}`);
    assert.equal(await page.locator('.stats-state').textContent(), '');
    await shot(page, 'statistics-on');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('restart from the interface: the service comes back and the page reconnects by itself', async (t) => {
    const world = makeWorld('restart');
    t.after(() => world.cleanup());
    const port = await freePort();
    const sup = superviseService(world, port);
    t.after(() => sup.stop());
    await sup.ready;
    await replaceInitialPassword(world, port, NEW_PASSWORD);

    const { context, page } = await openPage(port, NEW_PASSWORD);
    await page.goto(`http://127.0.0.1:${port}/index.html#system`);
    await page.waitForSelector('.status-table tr');
    page.acceptDialogs = true;
    await page.click('button:has-text("Restart service")');
    await page.waitForSelector('#banner:has-text("restarting")', { timeout: 10000 });
    // The operator's place on the page: where the button is.
    const place = await page.evaluate(() => window.scrollY);
    assert.ok(place > 0, 'the button lies below the first screen');
    await waitFor('the first process to end in order', async () => sup.runs[0].end !== null, 120000);
    assert.deepEqual(sup.runs[0].end, { code: 0, signal: null }, serviceLog(world, port));
    await page.waitForSelector('.toast:has-text("The service is back.")', { timeout: 300000 });
    // The page may see the new process answer before its launcher has
    // read that it listens.
    await waitFor('the second process to be recorded', async () => sup.runs.length >= 2, 60000);
    assert.notEqual(sup.runs[1].pid, sup.runs[0].pid);
    assert.equal(await page.locator('#banner').isVisible(), false, await page.locator('#banner').textContent());
    await page.waitForSelector('.status-table tr');
    await waitFor('the page back at the place it was', async () => (await page.evaluate(() => window.scrollY)) === place, 30000);
    // The focus is back on the button, not on the page's body.
    await waitFor('the focus back on the button', async () => page.evaluate(() => document.activeElement?.textContent === 'Restart service'), 10000, 100);
    await shot(page, 'restart-reconnected');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
