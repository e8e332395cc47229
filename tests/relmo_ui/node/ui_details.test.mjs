// What the operator sees is true: hidden things stay hidden, panels stay
// open, meters follow the channel count, one message while the service is
// away, the System page names its rows. Each page is also looked at on a
// phone-sized screen; screenshots go to the artefacts folder.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  PHONE, initialPassword, ndiSend, openWindow, previewPicture, restCall, screenshot, sharedService, sleep, tileSel, waitFor,
} from './service.mjs';

const PASSWORD = 'operator-pass-2';
const DESK = { width: 1280, height: 800 };
const VIEWPORTS = [['desk', DESK], ['phone', PHONE]];
// The first-start page is looked at first: the initial password stands.
const svc = sharedService('details');

const rest = (password, method, route, body) => restCall(svc.port, password, method, route, body);

function openPage(password, viewport = DESK, hash = '') {
  return openWindow(svc.browser, svc.port, password, { viewport, url: `/index.html${hash}` });
}

const shot = screenshot;

// Words of the matched elements that the layout breaks across lines.
async function brokenWords(page, selector) {
  return page.locator(selector).evaluateAll((nodes) => {
    const broken = [];
    for (const node of nodes) {
      if (node.offsetParent === null) continue;
      const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
      for (let text = walker.nextNode(); text; text = walker.nextNode()) {
        for (const m of text.data.matchAll(/\S+/g)) {
          const range = document.createRange();
          range.setStart(text, m.index);
          range.setEnd(text, m.index + m[0].length);
          if (range.getClientRects().length > 1) broken.push(m[0]);
        }
      }
    }
    return broken;
  });
}

describe('hidden elements stay hidden', () => {
  it('the first-start page shows no menu', async () => {
    for (const [name, viewport] of VIEWPORTS) {
      const { context, page } = await openPage(initialPassword(svc.world), viewport);
      await page.waitForSelector('form.first-start');
      assert.equal(await page.locator('#nav').isVisible(), false, `menu on the first-start page (${name})`);
      assert.equal(await page.locator('#nav a').first().isVisible(), false);
      await shot(page, `first-start-${name}`);
      await context.close();
    }
    const initial = initialPassword(svc.world);
    const r = await rest(initial, 'PUT', '/system/password', { currentPassword: initial, newPassword: PASSWORD });
    assert.equal(r.json?.successful, true, r.text);
  });

  it('the time panel shows the fields of its mode only', async () => {
    for (const [name, viewport] of VIEWPORTS) {
      const { context, page } = await openPage(PASSWORD, viewport, '#system');
      const mode = page.locator('select[aria-label="Time mode"]');
      await mode.waitFor();
      const manual = page.locator('input[type=datetime-local]');
      const ntp = page.locator('input[placeholder="pool.ntp.org"]');
      await mode.selectOption('Automatic');
      assert.equal(await manual.isVisible(), false, `manual date in NTP mode (${name})`);
      assert.equal(await ntp.isVisible(), true);
      await mode.selectOption('Manual');
      assert.equal(await manual.isVisible(), true);
      assert.equal(await ntp.isVisible(), false, `NTP server in manual mode (${name})`);
      assert.equal(await page.locator('#nav').isVisible(), true);
      assert.deepEqual(page.problems, []);
      await context.close();
    }
  });
});

describe('overview', () => {
  // A window left open for a shift: a new data URL per picture stays in the
  // renderer's caches (about 0.7 MB a second at 32 pictures a second). The
  // pictures are counted as they are drawn, with every URL and bitmap the
  // page makes and lets go; bench/relmo_ui measures the memory itself.
  it('previews are drawn without a new URL per picture, and each bitmap is let go', async () => {
    const { context, page } = await openWindow(svc.browser, svc.port, PASSWORD, {
      viewport: DESK,
      prepare: (ctx) => ctx.addInitScript(() => {
        const count = { dataUrls: 0, objectUrls: 0, bitmaps: 0, drawn: 0 };
        window.pictureCount = count;
        const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'src');
        Object.defineProperty(HTMLImageElement.prototype, 'src', {
          ...src, set(v) { if (/^data:/.test(String(v))) count.dataUrls += 1; src.set.call(this, v); },
        });
        const setAttribute = Element.prototype.setAttribute;
        Element.prototype.setAttribute = function (n, v) {
          if (this instanceof HTMLImageElement && /^src$/i.test(n) && /^data:/.test(String(v))) count.dataUrls += 1;
          return setAttribute.call(this, n, v);
        };
        const create = URL.createObjectURL;
        const revoke = URL.revokeObjectURL;
        URL.createObjectURL = (o) => { count.objectUrls += 1; return create(o); };
        URL.revokeObjectURL = (u) => { count.objectUrls -= 1; return revoke(u); };
        const decode = window.createImageBitmap;
        window.createImageBitmap = async (...args) => { const b = await decode(...args); count.bitmaps += 1; return b; };
        const close = ImageBitmap.prototype.close;
        ImageBitmap.prototype.close = function () { count.bitmaps -= 1; return close.call(this); };
        const draw = CanvasRenderingContext2D.prototype.drawImage;
        CanvasRenderingContext2D.prototype.drawImage = function (...args) { count.drawn += 1; return draw.apply(this, args); };
      }),
    });
    await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 60000 });
    const pictures = new Set();
    const until = Date.now() + 8000;
    while (Date.now() < until) {
      pictures.add(await previewPicture(page, 0, 0, 0));
      await sleep(250);
    }
    pictures.delete('');
    const count = await page.evaluate(() => window.pictureCount);
    assert.ok(pictures.size >= 5, `the preview moved ${pictures.size} times`);
    assert.ok(count.drawn >= 4 * pictures.size, `${count.drawn} pictures drawn`);
    assert.equal(count.dataUrls, 0, 'data URLs given to images');
    assert.ok(count.objectUrls <= 0, `${count.objectUrls} object URLs not revoked`);
    // At most the pictures of one poll being decoded.
    const tiles = await page.locator('article.tile:not(.inactive):not(.disabled) .preview').count();
    assert.ok(count.bitmaps <= tiles, `${count.bitmaps} bitmaps kept`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('an open settings panel stays open while the source list changes; sources sorted', async () => {
    const { context, page } = await openPage(PASSWORD);
    const tile = tileSel(1, 0, 0);
    await page.click(`${tile} details.tile-more summary`);
    const panel = page.locator(`${tile} details.tile-more`);
    assert.equal(await panel.getAttribute('open'), '');
    await panel.evaluate((n) => { n.dataset.witness = 'kept'; });
    // Names that a plain sort puts in the wrong order.
    ndiSend(svc.world, 'cam 10');
    ndiSend(svc.world, 'Cam 2');
    ndiSend(svc.world, 'CAM 1');
    const options = `${tile} select[aria-label^="Source of card 2"] option`;
    const names = await waitFor('the new sources in the tile list', async () => {
      const list = await page.locator(options).allTextContents();
      return ['cam 10', 'Cam 2', 'CAM 1'].every((n) => list.includes(`RELMOTEST (${n})`)) ? list : null;
    }, 90000, 500);
    const cams = names.filter((n) => /\((cam|Cam|CAM) \d+\)$/.test(n));
    assert.deepEqual(cams, ['RELMOTEST (CAM 1)', 'RELMOTEST (Cam 2)', 'RELMOTEST (cam 10)']);
    const sorted = [...names.slice(1)].sort(new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' }).compare);
    assert.deepEqual(names.slice(1), sorted);
    // The very same panel, still open.
    assert.equal(await panel.getAttribute('data-witness'), 'kept');
    assert.equal(await panel.getAttribute('open'), '');
    assert.equal(await panel.locator('.settings-grid').isVisible(), true);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('meters follow the audio channel count; the preview keeps the tile width', async () => {
    const { context, page } = await openPage(PASSWORD);
    const meters = page.locator(`${tileSel(0, 0, 0)} .meter`);
    for (const channels of [2, 16, 8]) {
      assert.equal((await rest(PASSWORD, 'PUT', '/settings', { audio: { maxChannels: channels } })).status, 200);
      await waitFor(`${channels} meters`, async () => (await meters.count()) === channels, 60000, 300);
    }
    const widths = await page.locator(tileSel(0, 0, 0)).evaluate((t) => ({
      picture: t.querySelector('.picture').getBoundingClientRect().width,
      preview: t.querySelector('.preview').getBoundingClientRect().width,
    }));
    assert.ok(widths.preview >= widths.picture - 1, `preview ${widths.preview}px of ${widths.picture}px`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a channel switched off clears its status line', async () => {
    const { context, page } = await openPage(PASSWORD);
    const tile = tileSel(0, 1, 1);
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 60000 });
    assert.notEqual((await page.locator(`${tile} .tile-status`).textContent()).trim(), '');
    await page.uncheck(`${tile} input[aria-label^="Enable card 1 bank 2 tile 2"]`);
    await waitFor('the status line to clear', async () =>
      (await page.locator(`${tile} .tile-status`).textContent()).trim() === ''
      && (await page.locator(`${tile} .live`).textContent()) === 'off', 30000);
    // Later status polls leave it empty.
    await sleep(2500);
    assert.equal((await page.locator(`${tile} .tile-status`).textContent()).trim(), '');
    assert.equal(await page.locator(`${tile} .timecode`).textContent(), '--:--:--:--');
    await page.check(`${tile} input[aria-label^="Enable card 1 bank 2 tile 2"]`);
    await page.waitForSelector(`${tile}[data-live=true]`, { timeout: 60000 });
    await context.close();
  });

  it('focus in a Settings panel that turns inert (its bank goes 4K) moves to a control in reach', async () => {
    const { context, page } = await openPage(PASSWORD);
    const tile = tileSel(0, 1, 1);
    const summary = page.locator(`${tile} details.tile-more summary`);
    await summary.click();
    await summary.focus();
    assert.equal((await rest(PASSWORD, 'PUT', '/video/device/0/bank/1', { mode: 'BankMode4K' })).status, 200);
    await page.waitForSelector(`${tile} .tile-controls[inert]`, { timeout: 20000 });
    await sleep(500);
    const at = await page.evaluate(() => {
      const a = document.activeElement;
      return !a || a === document.body ? 'body' : `${a.tagName} ${a.getAttribute('aria-label') || a.textContent.trim()} ${a.closest('[inert]') ? 'inert' : ''}`;
    });
    // The 4K channel's own Settings, or the bank's mode.
    assert.match(at, /^(SUMMARY Settings of card 1 bank 2 tile 1|SELECT Card 1 bank 2 mode) $/);
    assert.equal((await rest(PASSWORD, 'PUT', '/video/device/0/bank/1', { mode: 'BankModeChannel' })).status, 200);
    await page.waitForSelector('#banner', { state: 'hidden', timeout: 60000 });
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a bank change shows the reconfiguring banner until the engines are back', async () => {
    const { context, page } = await openPage(PASSWORD);
    const mode = page.locator('select[aria-label="Card 1 bank 2 mode"]');
    await mode.waitFor();
    const seen = page.waitForSelector('#banner:has-text("Reconfiguring")', { state: 'visible', timeout: 10000 });
    await mode.selectOption('BankMode4K');
    await seen;
    await page.waitForSelector('#banner', { state: 'hidden', timeout: 60000 });
    assert.equal((await rest(PASSWORD, 'GET', '/system/status')).json?.reconfiguring, false);
    await mode.selectOption('BankModeChannel');
    await page.waitForSelector('#banner', { state: 'hidden', timeout: 60000 });
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('messages', () => {
  it('one message while the service cannot be reached, gone when it is back', async () => {
    const { context, page } = await openPage(PASSWORD);
    await page.waitForSelector('section.device');
    await page.route('**/v2/**', (route) => route.abort('connectionrefused'));
    await page.waitForSelector('#banner:has-text("cannot be reached")', { timeout: 15000 });
    // Previews, meters, status and the health mark all fail for a while.
    await sleep(7000);
    assert.equal(await page.locator('.toast').count(), 0, await page.locator('#toasts').innerText());
    assert.equal(await page.locator('#banner').count(), 1);
    await page.unroute('**/v2/**');
    await page.waitForSelector('#banner', { state: 'hidden', timeout: 15000 });
    await context.close();
  });

  // The header keeps its height as the health and its reason change: a
  // control the operator aims at stays where it was.
  it('the header keeps its height as the health turns bad with a long reason and back, 430 to 768 px wide', async () => {
    const { context, page } = await openPage(PASSWORD, { width: 768, height: 900 });
    let bad = false;
    await page.route('**/v2/status', async (route) => {
      const real = await route.fetch();
      const s = await real.json();
      if (bad) {
        s.overall = { ...s.overall, state: 'StatusStateBad' };
        s.cpuTemperature = { ...s.cpuTemperature, label: 'System CPU Temp', value: '91.00 C', state: 'StatusStateBad' };
        s.memoryUsage = { ...s.memoryUsage, label: 'System RAM', value: '80.00%', state: 'StatusStateMaybe' };
        s.diskUsage = { ...s.diskUsage, label: 'System disk usage of the root file system', value: '97.00%', state: 'StatusStateMaybe' };
      } else {
        s.overall = { ...s.overall, state: 'StatusStateGood' };
      }
      await route.fulfill({ response: real, json: s });
    });
    await page.waitForSelector('section.device');
    await page.evaluate(() => {
      window.shifted = 0;
      new PerformanceObserver((list) => { for (const e of list.getEntries()) if (!e.hadRecentInput) window.shifted += e.value; })
        .observe({ type: 'layout-shift', buffered: false });
    });
    const header = page.locator('header.topbar');
    for (const width of [768, 600, 430]) {
      await page.setViewportSize({ width, height: 900 });
      bad = false;
      await page.waitForSelector('#health.good', { timeout: 15000 });
      await sleep(500);
      const good = (await header.boundingBox()).height;
      await page.evaluate(() => { window.shifted = 0; });
      for (const turn of [true, false, true, false]) {
        bad = turn;
        await page.waitForSelector(turn ? '#health.bad' : '#health.good', { timeout: 15000 });
        if (turn) assert.match(await page.locator('#health-why').getAttribute('title'), /System CPU Temp 91\.00 C/);
        assert.equal((await header.boundingBox()).height, good, `${width}px, ${turn ? 'bad' : 'good'}`);
      }
      const shifted = await page.evaluate(() => window.shifted);
      assert.ok(shifted < 0.01, `layout shift ${shifted} at ${width}px`);
    }
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await context.close();
  });

  // A service busy checking other logins did not look at the call: the page
  // asks again and says nothing of it.
  it('"busy checking other logins" refusals are asked again, not shown as errors', async () => {
    const { context, page } = await openPage(PASSWORD);
    await page.waitForSelector('section.device');
    const left = { status: 6, tile: 3 };
    const busy = (what) => async (route) => {
      if (left[what] > 0) {
        left[what] -= 1;
        await route.fulfill({ status: 429, headers: { 'Retry-After': '1' }, contentType: 'application/json',
          body: JSON.stringify({ message: 'The service is busy checking other logins; try again in 1 s.' }) });
      } else {
        await route.continue();
      }
    };
    await page.route('**/v2/status', busy('status'));
    await page.route('**/v2/video/device/0/bank/0/tile/3', busy('tile'));
    const name = page.locator('input[aria-label="NDI name of card 1 bank 1 tile 4"]');
    await name.fill('AFTER BUSY');
    await name.press('Enter');
    await page.waitForSelector('.toast.info:has-text("Card 1 bank 1 tile 4 NDI name: AFTER BUSY")', { timeout: 30000 });
    await waitFor('every refusal made', async () => left.status === 0 && left.tile === 0, 30000);
    await sleep(4000);
    assert.equal(await page.locator('.toast.error').count(), 0, await page.locator('#toasts').innerText());
    assert.equal(await page.locator('section.signed-out').count(), 0);
    assert.notEqual(await page.locator('#health').textContent(), 'Unknown');
    assert.equal((await rest(PASSWORD, 'GET', '/video/devices')).json[0].banks[0].tiles[3].description, 'AFTER BUSY');
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    assert.equal((await rest(PASSWORD, 'PUT', '/video/device/0/bank/0/tile/3', { description: '' })).status, 200);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('a health mark that is not good says why', async () => {
    const { context, page } = await openPage(PASSWORD);
    await page.route('**/v2/status', async (route) => {
      const real = await route.fetch();
      const s = await real.json();
      s.overall = { ...s.overall, state: 'StatusStateBad' };
      s.cpuTemperature = { ...s.cpuTemperature, label: 'System CPU Temp', value: '91.00 C', state: 'StatusStateBad' };
      s.memoryUsage = { ...s.memoryUsage, label: 'System RAM', value: '80.00%', state: 'StatusStateMaybe' };
      s.cpuUsageSystem = { ...s.cpuUsageSystem, state: 'StatusStateGood' };
      await route.fulfill({ response: real, json: s });
    });
    await page.waitForSelector('#health.bad', { timeout: 15000 });
    const why = page.locator('#health-why');
    await waitFor('the reason', async () => /System CPU Temp 91\.00 C, System RAM 80\.00%/.test(await why.textContent()), 15000);
    assert.equal(await why.isVisible(), true);
    assert.equal(await page.locator('#health').textContent(), 'Bad');
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await context.close();
  });
});

describe('system page', () => {
  it('names every row, shows versions and links plainly', async () => {
    for (const [name, viewport] of VIEWPORTS) {
      const { context, page } = await openPage(PASSWORD, viewport, '#system');
      await page.waitForSelector('.status-table tr');
      await page.waitForSelector('.net-table tbody tr');
      const labels = await page.locator('.status-table th').allTextContents();
      assert.equal(new Set(labels).size, labels.length, `repeated row names: ${labels}`);
      assert.ok(labels.includes('Video Engine Temp (card 1)') && labels.includes('Video Engine Temp (card 2)'), `${labels}`);
      assert.ok(!labels.some((l) => /^Network \d/.test(l)), `unnamed network rows: ${labels}`);
      const interfaces = await page.locator('.net-table tbody td:first-child').allTextContents();
      for (const i of interfaces) assert.ok(labels.includes(`${i} receive`) && labels.includes(`${i} send`), `${i} in ${labels}`);
      const links = await page.locator('.net-table td.link').allTextContents();
      for (const l of links) assert.match(l, /^(up|down)(, \d+ [GM]b\/s.*)?$/);
      const facts = await page.locator('.info').evaluate((dl) => Object.fromEntries(
        [...dl.querySelectorAll('dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])));
      assert.ok((facts.Software || '').trim() !== '', `software version: ${JSON.stringify(facts)}`);
      assert.ok((facts['Card 1 firmware'] || '').trim() !== '', `firmware: ${JSON.stringify(facts)}`);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 1, `page is ${overflow}px wider than the screen (${name})`);
      assert.deepEqual(await brokenWords(page, '.status-table th, .status-table td, .net-table td.link, .net-table th'), [], name);
      await shot(page, `system-${name}`);
      assert.deepEqual(page.problems, []);
      await context.close();
    }
  });

  it('the System and Sources pages do not move as their first answers come', async () => {
    for (const hash of ['#system', '#sources']) {
      for (const [name, viewport] of VIEWPORTS) {
        const { context, page } = await openWindow(svc.browser, svc.port, PASSWORD, {
          viewport, url: `/index.html${hash}`,
          // Every shift from the first paint on, as the browser measures it.
          prepare: (ctx) => ctx.addInitScript(() => {
            window.__shift = 0;
            new PerformanceObserver((list) => {
              for (const e of list.getEntries()) if (!e.hadRecentInput) window.__shift += e.value;
            }).observe({ type: 'layout-shift', buffered: true });
          }),
        });
        await page.waitForSelector(hash === '#system' ? '.status-table tbody tr th' : 'table.sources tbody tr:not(.loading-row)', { timeout: 30000 });
        await page.waitForSelector('main .loading', { state: 'detached', timeout: 30000 });
        await sleep(2000);
        const shift = await page.evaluate(() => window.__shift);
        assert.ok(shift < 0.1, `layout shift ${shift.toFixed(3)} on ${hash} (${name})`);
        await context.close();
      }
    }
  });

  it('column headings do not break inside a word on a phone', async () => {
    const { context, page } = await openPage(PASSWORD, PHONE, '#sources');
    await page.waitForSelector('table.sources tbody tr');
    assert.deepEqual(await brokenWords(page, 'table.sources th'), []);
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 1, `page is ${overflow}px wider than a phone screen`);
    await shot(page, 'sources-phone');
    await context.close();
    const desk = await openPage(PASSWORD, DESK, '#sources');
    await desk.page.waitForSelector('table.sources tbody tr');
    await shot(desk.page, 'sources-desk');
    await desk.context.close();
  });

  it('the overview on both screens, for the record', async () => {
    for (const [name, viewport] of VIEWPORTS) {
      const { context, page } = await openPage(PASSWORD, viewport);
      await page.waitForSelector(`${tileSel(0, 0, 0)}[data-live=true]`, { timeout: 60000 });
      await waitFor('a preview picture', async () => previewPicture(page, 0, 0, 0));
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 1, `page is ${overflow}px wider than the screen (${name})`);
      await shot(page, `overview-${name}`, false);
      await context.close();
    }
  });
});
