// What every UI test does with a service on simulated cards (started by
// ../../support/node/relmo-service.mjs, whose exports are re-exported here):
// windows of the browser signed in, screenshots, the browser and service the
// tests of one file share.
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { env, freePort, makeWorld, replaceInitialPassword, startService } from '../../support/node/relmo-service.mjs';

export * from '../../support/node/relmo-service.mjs';

// The screens the pages are looked at on.
export const DESK = { width: 1366, height: 768 };
export const PHONE = { width: 390, height: 844 };

// Debian's chromium, as the tests drive it.
export function launchBrowser() {
  return chromium.launch({ executablePath: env.chromium, args: ['--no-sandbox', '--disable-gpu'] });
}

// A window of its own (a browser context) signed in as admin, at `url` of
// the service. `page.problems` lists page errors and dialogs (dismissed,
// unless `page.acceptDialogs`), and with `csp` whatever the page's
// Content-Security-Policy refused: a fault of the page or the policy.
// `prepare(context, page)` runs before the page loads.
export async function openWindow(browser, port, password, { viewport, url = '/index.html', csp = false, prepare } = {}) {
  const context = await browser.newContext({ httpCredentials: { username: 'admin', password }, viewport });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  if (csp) page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) problems.push(`csp: ${m.text()}`); });
  page.on('dialog', (d) => {
    if (page.acceptDialogs) { d.accept().catch(() => {}); return; }
    problems.push(`dialog: ${d.message()}`);
    d.dismiss().catch(() => {});
  });
  page.problems = problems;
  if (prepare) await prepare(context, page);
  const nav = await page.goto(`http://127.0.0.1:${port}${url}`);
  return { context, page, nav };
}

export async function screenshot(page, name, fullPage = true) {
  fs.mkdirSync(env.artefacts, { recursive: true });
  await page.screenshot({ path: path.join(env.artefacts, `${name}.png`), fullPage });
}

export const tileSel = (d, b, t) => `article.tile[data-device="${d}"][data-bank="${b}"][data-tile="${t}"]`;

// The picture a tile's preview shows now, as a fingerprint of its pixels
// ('' while it shows none).
export function previewPicture(page, d, b, t) {
  return page.locator(`${tileSel(d, b, t)} canvas.preview`).evaluate((c) => {
    if (!c.hasAttribute('data-drawn') || !c.width || !c.height) return '';
    const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let hash = 0;
    let lit = 0;
    for (let i = 0; i < px.length; i += 4) {
      hash = (Math.imul(hash, 31) + px[i] + 7 * px[i + 1] + 13 * px[i + 2]) >>> 0;
      if (px[i] || px[i + 1] || px[i + 2]) lit += 1;
    }
    return lit ? `${c.width}x${c.height}:${hash.toString(16)}` : '';
  });
}

// The browser and the service the tests of one file share: before them, a
// browser and a service in the world `name` (changed first by
// `prepare(world)`) on a free port, its initial password replaced by
// `password` when one is given; after them, both end (the world is kept
// before the service starts, so that the clean-up stops it even when it
// never gets ready). Returns { browser, world, port, child }, filled then.
export function sharedService(name, { password, prepare } = {}) {
  const svc = {};
  before(async () => {
    svc.browser = await launchBrowser();
    svc.world = makeWorld(name);
    if (prepare) prepare(svc.world);
    svc.port = await freePort();
    svc.child = await startService(svc.world, svc.port);
    if (password) await replaceInitialPassword(svc.world, svc.port, password);
  });
  after(async () => {
    await svc.browser?.close();
    await svc.world?.cleanup();
  });
  return svc;
}
