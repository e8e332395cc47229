// The API description's own check: bodies generated from openapi.yaml with
// a fixed seed (valid ones, and one-member mutations of them) are sent to
// ndirelmo on simulated cards, and every answer must be one the description
// gives: a described status with a body that validates; a valid body taken
// (2xx) and read back as sent, members marked readOnly excepted; an invalid
// one refused (4xx); a refusal changing none of the stored records.
//
// Environment: RELMO_NDIRELMO, RELMO_NDI_RUNTIME_DIR, ZUK_KDR7_SIMULATOR_LIBRARY
// (as for the UI tests), RELMO_OPENAPI_YAML (the description),
// RELMO_GEN_BODIES (valid bodies per operation: 64 by default, which keeps
// the run within a minute and a half on a busy machine; 200 for a longer run),
// RELMO_GEN_REPORT (a file to write every disagreement to, as JSON).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { createGeneratorSync } from 'json-schema-faker';
import {
  apiKey, apiRequest, env, freePort, makeWorld, replaceInitialPassword, serviceLog, startService, stopService,
  withoutSerialNumber,
} from '../../support/node/relmo-service.mjs';

const require = createRequire(import.meta.url);
const yaml = require('js-yaml');
const { makeAjv, checkAnswer } = require('./check-answers.js');

const SEED = 88;
// The largest body the service reads (1 MiB); a larger one is answered 413,
// as described, so none is generated.
const MAX_BODY = 1024 * 1024;
const BODIES = Number(process.env.RELMO_GEN_BODIES || 64);
const yamlPath = process.env.RELMO_OPENAPI_YAML
  || path.resolve(import.meta.dirname, '../../../application/relmo/rest/openapi.yaml');
const doc = yaml.load(fs.readFileSync(yamlPath, 'utf8'));
const answerAjv = makeAjv(doc);

// Operations whose bodies are not generated: the password change ends the
// test's own session (and its refusals count towards a lock-out). The
// upload is no JSON body and the user agreement takes none, so neither is
// a writing operation here.
const EXCLUDED = new Set(['setSystemPassword']);

// The stored records, read before and after every refusal.
const RECORDS = ['/debug', '/discovers', '/favorites', '/net/devices', '/settings', '/system/config',
  '/system/status', '/timeConfig', '/video/devices'];

// ---- schemas ------------------------------------------------------------

const rewrite = (schema, to) => JSON.parse(JSON.stringify(schema).replaceAll('"#/components/schemas/', `"${to}`));
// The request side takes the description as it is (members it does not
// name are the service's to ignore unless a schema says otherwise).
const defs = rewrite(doc.components.schemas, '#/$defs/');
const requestAjv = makeAjv(doc);
requestAjv.addSchema({ $id: 'req', $defs: rewrite(doc.components.schemas, 'req#/$defs/') });
const validators = new Map();
function validatorOf(schema) {
  let v = validators.get(schema);
  if (!v) {
    v = requestAjv.compile(rewrite(schema, 'req#/$defs/'));
    validators.set(schema, v);
  }
  return v;
}

// A schema with its $ref (and a lone allOf, as the description writes a
// reference with a description) followed.
function resolve(schema) {
  let s = schema;
  for (let i = 0; s && i < 10; i++) {
    if (s.$ref) s = { ...defs[s.$ref.split('/').pop()], ...Object.fromEntries(Object.entries(s).filter(([k]) => k !== '$ref')) };
    else if (Array.isArray(s.allOf) && s.allOf.length === 1) {
      const { allOf, ...own } = s;
      s = { ...resolve(allOf[0]), ...own };
    } else break;
  }
  return s || {};
}

// ---- the generator ------------------------------------------------------

// A small deterministic random source of our own for what the sampler does
// not vary: strings beyond ASCII letters and digits, long lists.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Characters a JSON string carries and JSON Schema's maxLength counts as one
// each (code points; never a lone surrogate, which JSON text cannot carry
// as UTF-8): letters, accents, a tab, a C1 control, signs outside the BMP.
const ALPHABET = ['a', 'Z', '7', ' ', 'é', 'Ω', 'ß', '\t', '\u0085', '\u007f', '😀', '𝄞', '中', '-', '.', '"', '\\'];

function textOf(rand, length) {
  let s = '';
  for (let i = 0; i < length; i++) s += ALPHABET[Math.floor(rand() * ALPHABET.length)];
  return s;
}

// Visits every member of `value` under `schema`: fn(value, schema, path, parent, key).
function visit(value, schema, fn, pathParts = [], parent = null, key = null) {
  const s = resolve(schema);
  fn(value, s, pathParts, parent, key);
  if (Array.isArray(value) && s.items) value.forEach((v, i) => visit(v, s.items, fn, [...pathParts, i], value, i));
  else if (value && typeof value === 'object' && s.properties) {
    for (const [k, v] of Object.entries(value)) if (s.properties[k]) visit(v, s.properties[k], fn, [...pathParts, k], value, k);
  }
}

// No string with a lone surrogate: JSON text in UTF-8 cannot carry one.
function wellFormed(v) {
  if (typeof v === 'string') return v.isWellFormed();
  if (v && typeof v === 'object') return Object.entries(v).every(([k, x]) => k.isWellFormed() && wellFormed(x));
  return true;
}

const plainString = (s) => s.type === 'string' && !s.enum && !s.format && !s.readOnly;

// Valid bodies of one operation, each once: the sampler's, and of every fourth its
// plain strings replaced by texts of the alphabet above (every eighth at the
// full length), its integers by ones beyond 32 bits and its date-times by
// ones with a fraction of a second and an offset, each kept only where the
// member's schema takes it; then,
// for every list without a bound, one body with 300 short entries.
function validBodies(op, schema, count) {
  const gen = createGeneratorSync({ seed: SEED, optionalsProbability: 0.7, maxDefaultItems: 4 });
  const rand = mulberry32(SEED + count);
  const whole = validatorOf(schema);
  const bodies = [];
  const distinct = new Set();
  const genSchema = { $defs: safeDefs(), ...rewrite(schema, '#/$defs/') };
  for (let i = 0, tries = 0; bodies.length < count && tries < count * 3; tries++, i++) {
    const body = gen.generate(genSchema);
    // Members the description marks readOnly are not sent, as a client
    // generated from it does not send them.
    visit(body, schema, (v, s, p, parent, key) => { if (parent !== null && s.readOnly) delete parent[key]; });
    if (i % 4 === 1) {
      visit(body, schema, (v, s, p, parent, key) => {
        if (parent !== null && s.type === 'integer' && !s.enum && !s.readOnly) {
          // Integers the description does not bound: beyond 32 bits as well.
          const wide = i % 8 === 5 ? -(2 ** 31) - 1 - i : 2 ** 31 + i;
          if (validatorOf(s)(wide)) parent[key] = wide;
          return;
        }
        if (parent !== null && s.type === 'string' && s.format === 'date-time' && !s.readOnly) {
          // A date-time with a fraction of a second and an offset other than Z.
          const when = i % 8 === 5 ? '2024-02-29T23:59:58.750+01:00' : '2026-07-01T00:00:00.001-05:30';
          if (validatorOf(s)(when)) parent[key] = when;
          return;
        }
        if (parent === null || typeof v !== 'string' || !plainString(s)) return;
        const max = s.maxLength ?? 64;
        const min = s.minLength ?? 0;
        const len = i % 8 === 5 ? max : min + Math.floor(rand() * (Math.min(max, 40) - min + 1));
        // Where a pattern refuses control characters, the same text without them.
        const text = safeValue(schema, p, textOf(rand, len));
        const tame = text.replace(/[\t\u0085\u007f]/g, 'a');
        if (validatorOf(s)(text)) parent[key] = text;
        else if (validatorOf(s)(tame)) parent[key] = tame;
      });
    }
    const key = JSON.stringify(body);
    if (whole(body) && wellFormed(body) && Buffer.byteLength(key) <= MAX_BODY && !distinct.has(key)) {
      distinct.add(key);
      bodies.push(body);
    }
  }
  // Lists the description does not bound: a client may send any length.
  const lists = new Map();
  const seenLists = new Set();
  for (const base of bodies.slice(0, 20)) {
    visit(base, schema, (v, s, p) => {
      const shape = p.map((x) => (typeof x === 'number' ? '[]' : x)).join('.');
      if (!Array.isArray(v) || s.maxItems !== undefined || !v.length || seenLists.has(shape) || s.readOnly) return;
      seenLists.add(shape);
      lists.set(shape, { base, p });
    });
  }
  for (const { base, p } of lists.values()) {
    const body = structuredClone(base);
    const list = at(body, p);
    const item = shorten(structuredClone(list[0]));
    list.length = 0;
    for (let k = 0; k < 300; k++) list.push(typeof item === 'string' ? `${item}${k}` : structuredClone(item));
    if (whole(body) && Buffer.byteLength(JSON.stringify(body)) <= MAX_BODY) bodies.push(body);
  }
  return bodies;
}

// The schemas the sampler draws from: the description's, made safe for the
// test's own run where a valid value would end it or write outside it.
// The same members are kept safe in the strings of our own and the mutants
// (`safeValue`).
function safeDefs() {
  const d = structuredClone(defs);
  // A true `refresh` restarts the service in the middle of the run.
  d.SystemConfig.properties.refresh = { type: 'boolean', enum: [false] };
  // A log folder elsewhere would have the service write outside the run's folder.
  d.Settings.properties.loggingDir = { type: 'string', enum: [safeDefs.logDir] };
  return d;
}

// `value` for the member at `p` of a body of `schema`, or what stands for it
// where the value would end the run or have the service write outside it: a
// log folder is always under the run's, as long as it is to be.
function safeValue(schema, p, value) {
  const member = p[p.length - 1];
  if (schema.$ref === '#/components/schemas/SystemConfig' && member === 'refresh' && value === true) return false;
  if (schema.$ref === '#/components/schemas/Settings' && member === 'loggingDir' && typeof value === 'string') {
    const dir = `${safeDefs.logDir}/`;
    return value.length <= dir.length ? safeDefs.logDir : dir + 'x'.repeat(value.length - dir.length);
  }
  return value;
}

function at(value, p) {
  return p.reduce((v, k) => v[k], value);
}

function shorten(v) {
  if (typeof v === 'string') return v.slice(0, 6);
  if (Array.isArray(v)) return v.slice(0, 1).map(shorten);
  if (v && typeof v === 'object') return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, shorten(x)]));
  return v;
}

// One-member mutations: for every member shape (list positions alike) and
// every kind that applies, one mutant of the first valid body that has the
// member. `invalid` is what the description says of the mutant.
function mutants(schema, bodies) {
  const out = [];
  const seen = new Set();
  const whole = validatorOf(schema);
  for (const base of bodies) {
    visit(base, schema, (v, s, p) => {
      if (s.readOnly) return;
      const shape = p.map((x) => (typeof x === 'number' ? '[]' : x)).join('.') || '(body)';
      for (const [kind, value] of mutationsOf(v, s)) {
        const id = `${shape} ${kind}`;
        if (seen.has(id)) continue;
        seen.add(id);
        const body = p.length ? structuredClone(base) : value;
        if (p.length) at(body, p.slice(0, -1))[p[p.length - 1]] = safeValue(schema, p, value);
        out.push({ body, mutation: id, invalid: !whole(body) });
      }
    });
  }
  return out;
}

function mutationsOf(v, s) {
  const m = [['null', null]];
  const wrong = { string: 12345, integer: 'seven', number: 'seven', boolean: 'true', object: 'object', array: { a: 1 } };
  if (wrong[s.type] !== undefined) m.push(['wrong type', wrong[s.type]]);
  if (s.type === 'integer' || s.type === 'number') {
    if (s.maximum !== undefined) m.push(['above maximum', s.maximum + 1]);
    if (s.minimum !== undefined) m.push(['below minimum', s.minimum - 1]);
    if (s.type === 'integer') m.push(['fraction', 0.5]);
    if (s.enum) {
      const lo = s.minimum ?? Math.min(...s.enum);
      for (let x = lo; x < lo + 64; x++) if (!s.enum.includes(x)) { m.push(['not in enum', x]); break; }
    }
  }
  if (s.type === 'string') {
    if (s.enum) m.push(['not in enum', `${s.enum[0]}Unknown`]);
    if (s.maxLength !== undefined) m.push(['too long', 'x'.repeat(s.maxLength + 1)]);
    if (s.minLength) m.push(['too short', '']);
    if (s.format === 'date-time') m.push(['not a date-time', '2026-13-45T25:61:61Z']);
  }
  if (s.type === 'array' && Array.isArray(v)) {
    if (s.maxItems !== undefined && v.length) m.push(['too many items', Array.from({ length: s.maxItems + 1 }, () => structuredClone(v[0]))]);
    if (s.minItems) m.push(['too few items', []]);
    if (v.length) m.push(['item null', [null, ...v.slice(1)]]);
  }
  if (s.type === 'object' && s.additionalProperties === false && v && typeof v === 'object') {
    m.push(['unknown member', { ...v, unknownMemberOfTheTest: 1 }]);
  }
  return m;
}

// ---- comparing ------------------------------------------------------------

// What of `sent` the read value does not hold. Lists of records inside a
// record are merged by position (entry 0 first, as the records say); every
// other list is replaced whole. A date-time is the same instant.
function differences(sent, read, schema, p = [], out = [], nested = false) {
  const s = resolve(schema);
  // readOnly: the service's, not taken from a write; writeOnly: never answered.
  if (s.readOnly || s.writeOnly) return out;
  const where = p.join('.') || '(body)';
  if (Array.isArray(sent)) {
    if (!Array.isArray(read)) { out.push(`${where}: sent a list, read ${JSON.stringify(read)?.slice(0, 60)}`); return out; }
    const items = resolve(s.items || {});
    const merged = nested && items.type === 'object';
    if (merged ? read.length < sent.length : read.length !== sent.length) {
      out.push(`${where}: sent ${sent.length} entries, read ${read.length}`);
      return out;
    }
    sent.forEach((v, i) => differences(v, read[i], s.items || {}, [...p, i], out, true));
    return out;
  }
  if (sent && typeof sent === 'object') {
    if (!read || typeof read !== 'object') { out.push(`${where}: sent a record, read ${JSON.stringify(read)?.slice(0, 60)}`); return out; }
    for (const [k, v] of Object.entries(sent)) {
      if (!s.properties || !s.properties[k]) continue;
      if (!(k in read)) { out.push(`${[...p, k].join('.')}: not answered`); continue; }
      differences(v, read[k], s.properties[k], [...p, k], out, true);
    }
    return out;
  }
  if (isDateTime(s) && typeof sent === 'string' && typeof read === 'string'
      && instant(sent) === instant(read) && !Number.isNaN(instant(sent))) return out;
  if (!isDeepStrictEqual(sent, read)) out.push(`${where}: sent ${JSON.stringify(sent).slice(0, 80)}, read ${JSON.stringify(read)?.slice(0, 80)}`);
  return out;
}

// A date-time member: by its format, or by a pattern of one (the status's
// timestamp, which may leave out its offset: the host's local time, as
// Date.parse reads it too).
function isDateTime(s) {
  return s.format === 'date-time' || (s.pattern || '').includes('-02-29)T');
}

// The instant of a date-time text; zeros of a fraction, which Date.parse
// takes only up to three, left out.
function instant(text) {
  return Date.parse(text.replace(/\.0+(?=Z|[+-]|$)/, ''));
}

// Where two readings of the stored records differ.
function changed(before, after2, p = '', out = []) {
  if (isDeepStrictEqual(before, after2) || OWN_STATE.has(p)) return out;
  if (before && after2 && typeof before === 'object' && typeof after2 === 'object' && Array.isArray(before) === Array.isArray(after2)) {
    for (const k of new Set([...Object.keys(before), ...Object.keys(after2)])) changed(before[k], after2[k], p ? `${p}/${k}` : k, out);
    return out;
  }
  out.push(`${p}: ${JSON.stringify(before)?.slice(0, 60)} -> ${JSON.stringify(after2)?.slice(0, 60)}`);
  return out;
}

// ---- the run ----------------------------------------------------------------

const svc = {};
before(async () => {
  for (const [name, value] of [['RELMO_NDIRELMO', env.ndirelmo], ['RELMO_NDI_RUNTIME_DIR', env.ndiDir],
    ['ZUK_KDR7_SIMULATOR_LIBRARY', process.env.ZUK_KDR7_SIMULATOR_LIBRARY]]) {
    assert.ok(value && fs.existsSync(value), `${name} must name the built file (got ${value})`);
  }
  svc.t0 = Date.now();
  svc.world = makeWorld('generated', 'relmo-rest');
  // No serial number: the time configuration never touches the host's clock or zone.
  withoutSerialNumber(svc.world);
  safeDefs.logDir = path.join(svc.world.dir, 'log');
  svc.port = await freePort();
  svc.child = await startService(svc.world, svc.port);
  await replaceInitialPassword(svc.world, svc.port, 'generated-check-88');
  svc.headers = { 'X-API-KEY': apiKey(svc.world) };
  svc.agent = new http.Agent({ keepAlive: true, maxSockets: 12 });
  console.log(`service ready after ${((Date.now() - svc.t0) / 1000).toFixed(1)} s`);
});

after(async () => {
  svc.agent?.destroy();
  const t0 = Date.now();
  if (svc.child) {
    const end = await stopService(svc.child).catch((e) => e.message);
    console.log(`service stopped after ${((Date.now() - t0) / 1000).toFixed(1)} s: ${JSON.stringify(end)}`);
  }
  await svc.world?.cleanup();
});

const call = (method, route, body) => apiRequest(svc.port, svc.headers, method, route, body, svc.agent);

// The system status's `reconfiguring` members are the service's own as
// well: it sets and clears them around a change that restarts engines, while
// later requests are answered. They are left out of the comparison of a
// refusal's before and after, and a write of them waits until the service's
// own reconfiguration is over (one the test itself stored is none).
const OWN_STATE = new Set(['/system/status/reconfiguring', '/system/status/reconfiguringMsg',
  '/system/status/reconfiguringTimestamp']);

async function settledRecords() {
  const t0 = Date.now();
  for (;;) {
    const records = await readRecords();
    const st = records['/system/status'] || {};
    const own = svc.ownReconfiguring !== undefined && st.reconfiguringMsg === svc.ownReconfiguring;
    if (st.reconfiguring !== true || own || Date.now() - t0 > 20000) return { records, waitedMs: Date.now() - t0 };
    await sleep(100);
  }
}

async function readRecords() {
  const answers = await Promise.all(RECORDS.map((r) => call('GET', r)));
  return Object.fromEntries(answers.map((a, i) => {
    assert.equal(a.status, 200, `GET ${RECORDS[i]}: ${a.status} ${a.text.slice(0, 200)}`);
    return [RECORDS[i], a.json];
  }));
}

// Index ranges of the paths: the description's bounds, cut to the entries
// this machine has (an index past the last entry is answered 404, as described).
async function indexRanges() {
  const text = async (r) => Number((await call('GET', r)).text);
  const net = (await call('GET', '/net/devices')).json;
  return {
    devIdx: { video: await text('/video/deviceCount'), net: Array.isArray(net) ? net.length : 0 },
    bankIdx: await text('/video/banksPerDevice'),
    tileIdx: await text('/video/tilesPerBank'),
  };
}

function writingOperations() {
  const ops = [];
  for (const [template, item] of Object.entries(doc.paths)) {
    for (const method of ['put', 'post']) {
      const op = item[method];
      const schema = op?.requestBody?.content?.['application/json']?.schema;
      if (!schema || EXCLUDED.has(op.operationId)) continue;
      ops.push({ template, method: method.toUpperCase(), op, schema, readable: Boolean(item.get) });
    }
  }
  return ops;
}

function routeFor(w, ranges, i) {
  let n = i;
  return w.template.replace(/\{([^}]+)\}/g, (_, name) => {
    const param = (w.op.parameters || []).find((p) => p.name === name);
    const s = resolve(param?.schema || {});
    const have = name === 'devIdx' ? (w.template.startsWith('/net/') ? ranges.devIdx.net : ranges.devIdx.video) : ranges[name];
    const lo = s.minimum ?? 0;
    const hi = Math.min(s.maximum ?? have - 1, have - 1);
    const size = Math.max(1, hi - lo + 1);
    const idx = lo + (n % size);
    n = Math.floor(n / size);
    return String(idx);
  });
}

test('every generated body is answered as the description says', { timeout: 600000 }, async () => {
  const started = Date.now();
  const ranges = await indexRanges();
  const problems = [];
  const summary = [];
  let mismatches = 0;
  let current = await readRecords();
  let waited = 0;
  let stale = false;
  for (const w of writingOperations()) {
    const t0 = Date.now();
    const valid = validBodies(w.op, w.schema, BODIES);
    const cases = [...valid.map((body) => ({ body, invalid: false, mutation: 'valid' })), ...mutants(w.schema, valid)];
    const count = { sent: 0, taken: 0, refused: 0, mismatches: 0 };
    for (let i = 0; i < cases.length; i++) {
      const c = cases[i];
      const route = routeFor(w, ranges, i);
      const fail = (status, what) => {
        count.mismatches++;
        mismatches++;
        if (problems.length < 5000) problems.push({ op: w.op.operationId, route, mutation: c.mutation, body: c.body, status, what });
      };
      if (stale && w.op.operationId === 'setSystemStatus') {
        const settled = await settledRecords();
        current = settled.records;
        waited += settled.waitedMs;
      } else if (stale) {
        current = await readRecords();
      }
      stale = false;
      const sentAt = Date.now();
      const a = await call(w.method, route, c.body);
      count.sent++;
      const answer = { method: w.method, path: `/v2${route}`, status: a.status, contentType: a.type, body: a.body };
      const undescribed = checkAnswer(doc, answerAjv, answer);
      if (undescribed) fail(a.status, undescribed);
      if (a.status >= 200 && a.status < 300) {
        count.taken++;
        stale = true;
        if (w.op.operationId === 'setSystemStatus') {
          // What the test itself stored of the reconfiguring state, taken or not.
          const st = (await call('GET', '/system/status')).json;
          svc.ownReconfiguring = st?.reconfiguring === true ? st.reconfiguringMsg : undefined;
        }
        if (c.invalid) fail(a.status, `taken, though the description refuses it (${c.mutation})`);
        else if (w.readable) {
          const r = await call('GET', route);
          let diff = r.status === 200 ? differences(c.body, r.json, w.schema) : [`read back: ${r.status}`];
          // The service's own reconfiguration stamped the status after the write.
          if (w.op.operationId === 'setSystemStatus' && Date.parse(r.json?.reconfiguringTimestamp) >= sentAt - 1000) {
            diff = diff.filter((d) => !/^reconfiguring(Msg|Timestamp)?:/.test(d));
          }
          if (diff.length) fail(a.status, `not read back as sent: ${diff.slice(0, 4).join('; ')}`);
        }
      } else if (a.status >= 400 && a.status < 500) {
        count.refused++;
        if (!c.invalid) fail(a.status, `refused, though the description takes it: ${a.text.slice(0, 160)}`);
        const now = await readRecords();
        const diff = changed(current, now);
        if (diff.length) fail(a.status, `the refusal changed stored records: ${diff.slice(0, 4).join('; ')}`);
        current = now;
      } else {
        fail(a.status, `answered ${a.status}: ${a.text.slice(0, 160)}`);
        stale = true;
      }
    }
    summary.push(`${w.op.operationId}: ${count.sent} sent (${valid.length} valid), ${count.taken} taken, `
      + `${count.refused} refused, ${count.mismatches} mismatches, ${((Date.now() - t0) / 1000).toFixed(1)} s`);
    console.log(summary[summary.length - 1]);
  }
  console.log(`all operations: ${((Date.now() - started) / 1000).toFixed(1)} s, `
    + `${(waited / 1000).toFixed(1)} s of them waiting for the service's own reconfigurations before status writes`);
  assert.ok(svc.child.exitCode === null && svc.child.signalCode === null, `the service ended: ${serviceLog(svc.world, svc.port)}`);
  if (process.env.RELMO_GEN_REPORT) fs.writeFileSync(process.env.RELMO_GEN_REPORT, JSON.stringify(problems, null, 1));
  if (problems.length) {
    // The first counterexamples of every operation, compactly.
    const shown = [];
    const perOp = new Map();
    for (const p of problems) {
      const k = perOp.get(p.op) || 0;
      if (k >= 3) continue;
      perOp.set(p.op, k + 1);
      shown.push(`${p.op} ${p.route} [${p.mutation}] ${JSON.stringify(p.body).slice(0, 200)}\n    -> ${p.status}: ${p.what}`);
    }
    assert.fail(`${mismatches} checks disagree with the description:\n${shown.join('\n')}`);
  }
});

// ---- a stored file beyond the description's rules ---------------------------

// A configuration file written by hand, or by a version with other rules,
// that holds what a request would be refused: texts too long or with a
// control character or a lone surrogate, lists too long, nulls in lists, a
// time zone or NTP server the time rules refuse. The service loads it, says
// what it replaced, answers only what the description allows, and takes
// every record written back as it was read.
test('a stored file beyond the description\'s rules loads within them', { timeout: 300000 }, async () => {
  const world = makeWorld('beyond', 'relmo-rest');
  withoutSerialNumber(world);
  const stored = {
    settings: {
      systemLocation: 'x'.repeat(1025),
      systemOrganizationName: 'Zuk\tTV',
      systemOrganizationUserOrTeam: '\ud800',
      ndiConfig: { discoveryServers: [null, ...Array.from({ length: 40 }, (_, i) => `ds${i}.example.org`)] },
    },
    favorites: [null, { name: null }, ...Array.from({ length: 300 }, (_, i) => ({ name: `CAM ${i}` }))],
    timeConfig: { timeZone: 'Mars/Base', ntpAddress1: 'not a host', mode: 'Automatic' },
    system: { status: { updateMsg: ['ok', 'bad\nline', null] } },
    video: {
      devices: [{ direction: 'DirectionSdiToNdi', banks: [{ tiles: [{ description: 'x'.repeat(254), ndiLabel: '\u0001' }] }] },
        { direction: 'DirectionNdiToSdi' }],
    },
  };
  fs.writeFileSync(path.join(world.dir, 'config', 'ndirelmo.json'), JSON.stringify({ v2: stored }));
  const port = await freePort();
  try {
    await startService(world, port);
    await replaceInitialPassword(world, port, 'generated-beyond-88');
    const headers = { 'X-API-KEY': apiKey(world) };
    const ask = (method, route, body) => apiRequest(port, headers, method, route, body);
    const problems = [];
    const read = {};
    for (const route of RECORDS) {
      const a = await ask('GET', route);
      const undescribed = checkAnswer(doc, answerAjv, { method: 'GET', path: `/v2${route}`, status: a.status,
        contentType: a.type, body: a.body });
      if (undescribed) problems.push(undescribed);
      read[route] = a.json;
    }
    assert.equal(read['/favorites'].length, 256, 'the favourites are cut to their bound');
    assert.equal(read['/favorites'][0].name, 'CAM 0', 'the null favourites are dropped');
    assert.equal(read['/settings'].ndiConfig.discoveryServers.length, 16);
    assert.equal(read['/timeConfig'].timeZone, '(UTC) Coordinated Universal Time');
    assert.deepEqual(read['/system/status'].updateMsg, ['ok']);
    // Written back as read: the page's next favourite toggle sends the whole list.
    for (const [route, body] of [['/favorites', read['/favorites']], ['/settings', read['/settings']],
      ['/timeConfig', {}], ['/timeConfig', { mode: 'Manual' }], ['/debug', read['/debug']]]) {
      const a = await ask('PUT', route, body);
      if (a.status !== 200) problems.push(`PUT ${route} as read: ${a.status} ${a.text.slice(0, 160)}`);
    }
    const log = fs.readFileSync(path.join(world.dir, `service-${port}.log`), 'utf8');
    assert.match(log, /stored values the service does not take are replaced/, 'the load says what it replaced');
    const copies = fs.readdirSync(path.join(world.dir, 'config')).filter((n) => n.startsWith('ndirelmo.json.unread-'));
    assert.equal(copies.length, 1, 'the original is kept once');
    assert.deepEqual(JSON.parse(fs.readFileSync(path.join(world.dir, 'config', copies[0]), 'utf8')).v2.favorites.length,
      stored.favorites.length);
    assert.deepEqual(problems, []);
  } finally {
    await stopService(world.children[0]).catch(() => {});
    await world.cleanup();
  }
});

// ---- the stated rules at their edges ------------------------------------------
//
// For every member a client writes, the values just inside and just outside
// each rule the description states for it (maxLength in characters, the
// pattern, the enumeration, minimum and maximum, maxItems), each in a body
// that sets that member alone: the service must take exactly what the
// description takes. Then the bounds of a whole request: the largest body the
// description allows is taken, the body and head bounds it states are the
// service's, to the byte; paths only as spelled; an upload with a preamble.

// Texts for the members whose pattern is a form of its own.
const NTP_EDGES = ['2001:db8::1:2', '::ffff:192.0.2.1', 'fe80::1%eth0', '::', '1:2:3:4:5:6:7::', '1::2:3:4:5:6:7',
  '1:2:3:4:5:6:1.2.3.4', 'fe80::1%123456789012345', 'fe80::1%1234567890123456', 'fe80::1%', 'fe80::1%e th',
  '1:2:3:4:5:6:7:8:9', ':::', '::1.2.3.04', '[::1]', 'a.example', `${'a'.repeat(63)}.b`, `${'a'.repeat(64)}.b`, '-a'];
const DATE_EDGES = ['2024-02-29T12:00:00', '2023-02-29T12:00:00', '2000-02-29 00:00', '1900-02-29 00:00',
  '2026-04-30 23:59', '2026-04-31T00:00', '2026-01-31T24:00:00', '2026-01-31T23:59:59+23:59', '2026-01-31T12:00+24:00',
  '2026-01-31t12:00', '2026-01-31T12:00:00Z', '2026-01-31T12:00:00.5', '0999-01-01T00:00', '1000-01-01T00:00'];
const STAMP_EDGES = ['2024-02-29T12:00:00Z', '2023-02-29T12:00:00Z', '2026-01-31t12:00:00Z', '2026-01-31 12:00:00Z',
  '2026-01-31T12:00Z', '2026-01-31T12:00:00+0545', '2026-01-31T12:00:00+05:45', '2026-01-31T24:00:00Z',
  '0000-01-01T00:00:00Z', '0001-01-01T00:00:00Z', '2026-01-31T12:00:00.000Z', '2026-01-31T12:00:00.5Z',
  '2026-01-31T12:00:00', '2026-01-31T12:00:60Z', `2026-01-31T12:00:00.${'0'.repeat(43)}Z`,
  `2026-01-31T12:00:00.${'0'.repeat(44)}Z`];
const PATTERN_EDGES = { ntpAddress1: NTP_EDGES, ntpAddress2: NTP_EDGES, dateTime: DATE_EDGES,
  reconfiguringTimestamp: STAMP_EDGES };

// Signs that Unicode case folding takes for letters: the Kelvin sign, the long s.
const FOLDED = { k: '\u212a', K: '\u212a', s: '\u017f', S: '\u017f' };

// The description says its enumerations match without regard to the letter
// case of A to Z: a text that differs from one of them in that alone is taken.
function asciiCaseOf(schema, value) {
  // The enumeration's own schema says so (a member that refers to it may have a description of its own).
  const says = Object.values(defs).some((d) => isDeepStrictEqual(d.enum, schema.enum) && /letter case of A to Z/.test(d.description || ''));
  return typeof value === 'string' && Array.isArray(schema.enum) && says
    && schema.enum.some((e) => typeof e === 'string' && e.replace(/[A-Z]/g, (c) => c.toLowerCase()) === value.replace(/[A-Z]/g, (c) => c.toLowerCase()));
}

// A value every schema of `s` takes, as short as may be.
function plainItem(s) {
  const r = resolve(s);
  if (r.type === 'object') return {};
  if (r.type === 'string') return r.enum ? r.enum[0] : 'a';
  if (r.type === 'integer' || r.type === 'number') return r.minimum ?? 0;
  if (r.type === 'boolean') return false;
  return [];
}

// [label, value] pairs at the edges of the rules of one member.
function edgesOf(s, key) {
  const out = [];
  if (s.type === 'string' && s.enum) {
    for (const e of s.enum) {
      out.push([`enum ${e}`, e]);
      out.push(['enum in small letters', e.toLowerCase()]);
      const at = [...e].findIndex((c) => FOLDED[c]);
      if (at >= 0) out.push(['enum with a folded sign', e.slice(0, at) + FOLDED[e[at]] + e.slice(at + 1)]);
      out.push(['enum with one letter more', `${e}x`]);
    }
  } else if (s.type === 'string' && PATTERN_EDGES[key]) {
    for (const t of PATTERN_EDGES[key]) out.push([`pattern ${t.slice(0, 40)}`, t]);
  } else if (s.type === 'string') {
    const max = s.maxLength ?? 1024;
    out.push(['maxLength', 'a'.repeat(max)], ['maxLength + 1', 'a'.repeat(max + 1)]);
    out.push(['maxLength in signs outside the BMP', '😀'.repeat(max)], ['maxLength + 1 outside the BMP', '😀'.repeat(max + 1)]);
    out.push(['a raw U+FEFF first', '\ufeffa'], ['a lone surrogate', 'a\ud800'], ['a C1 control', 'a\u0085'],
      ['a tab', 'a\tb'], ['a combining mark', 'e\u0301']);
  } else if (s.type === 'integer' || s.type === 'number') {
    if (s.minimum !== undefined) out.push(['minimum', s.minimum], ['minimum - 1', s.minimum - 1]);
    if (s.maximum !== undefined) out.push(['maximum', s.maximum], ['maximum + 1', s.maximum + 1]);
    for (const e of s.enum || []) out.push([`enum ${e}`, e], [`enum ${e} + 1`, e + 1]);
  } else if (s.type === 'array' && s.maxItems !== undefined) {
    const item = plainItem(s.items || {});
    out.push(['maxItems', Array.from({ length: s.maxItems }, () => structuredClone(item))]);
    out.push(['maxItems + 1', Array.from({ length: s.maxItems + 1 }, () => structuredClone(item))]);
  }
  return out;
}

// Every member of a body a client writes: { parts, schema, key }.
function membersOf(schema, parts = [], out = []) {
  const s = resolve(schema);
  if (s.readOnly) return out;
  out.push({ parts, s, key: parts.filter((x) => typeof x === 'string').pop() });
  if (s.type === 'array' && s.items) membersOf(s.items, [...parts, 0], out);
  else if (s.type === 'object' && s.properties) for (const [k, v] of Object.entries(s.properties)) membersOf(v, [...parts, k], out);
  return out;
}

// The body that sets the member at `parts` to `value` and nothing else.
function bodyWith(parts, value) {
  if (!parts.length) return value;
  const [first, ...rest] = parts;
  return typeof first === 'number' ? [bodyWith(rest, value)] : { [first]: bodyWith(rest, value) };
}

// The largest value of a schema (texts at maxLength in signs of four UTF-8
// bytes, lists at maxItems, every member a client writes), taken by it.
function largestValue(schema, key) {
  const s = resolve(schema);
  if (s.type === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(s.properties || {})) if (!resolve(v).readOnly) out[k] = largestValue(v, k);
    return out;
  }
  if (s.type === 'array') return Array.from({ length: s.maxItems }, () => largestValue(s.items || {}, key));
  if (s.type === 'string') {
    if (s.enum) return s.enum.reduce((a, b) => (Buffer.byteLength(b) > Buffer.byteLength(a) ? b : a));
    if (PATTERN_EDGES[key]) {
      const ok = PATTERN_EDGES[key].filter((t) => validatorOf(s)(t));
      return ok.reduce((a, b) => (Buffer.byteLength(b) > Buffer.byteLength(a) ? b : a));
    }
    return '😀'.repeat(s.maxLength ?? 1024);
  }
  if (s.type === 'integer') {
    const ends = [s.minimum, s.maximum, ...(s.enum || [])].filter((x) => x !== undefined);
    return ends.length ? ends.reduce((a, b) => (String(b).length > String(a).length ? b : a)) : -2147483648;
  }
  if (s.type === 'number') return -0.5;
  return false;  // booleans: false, the longer text, and no command run
}

// The request's head and body in one write on a fresh connection, the answer
// read to the end (the service closes every connection after one answer).
function rawRequest(bytes) {
  return new Promise((resolve, reject) => {
    // Written, not ended: the connection stays open both ways until the service has answered and closed it.
    const sock = net.connect(svc.port, '127.0.0.1', () => sock.write(bytes));
    const chunks = [];
    sock.on('data', (c) => chunks.push(c));
    sock.on('error', reject);
    sock.setTimeout(60000, () => sock.destroy(new Error('no answer')));
    sock.on('close', () => {
      const all = Buffer.concat(chunks);
      const end = all.indexOf('\r\n\r\n');
      const head = all.subarray(0, end < 0 ? all.length : end).toString('latin1');
      const type = (/^content-type:\s*(.*)$/im.exec(head) || [])[1] || '';
      resolve({ status: Number(head.split(' ')[1]), type: type.trim(), body: end < 0 ? Buffer.alloc(0) : all.subarray(end + 4) });
    });
  });
}

// The bound a response of the description states, in bytes ("16,384 bytes").
function statedBytes(response) {
  const m = /([0-9][0-9,]*) bytes/.exec(doc.components.responses[response].description);
  assert.ok(m, `the description of ${response} states its bound in bytes`);
  return Number(m[1].replaceAll(',', ''));
}

test('every stated rule is answered at its edges as the description says', { timeout: 600000 }, async () => {
  const started = Date.now();
  const ranges = await indexRanges();
  const problems = [];
  let sent = 0;
  for (const w of writingOperations()) {
    const whole = validatorOf(w.schema);
    const route = routeFor(w, ranges, 0);
    for (const m of membersOf(w.schema)) {
      for (const [label, raw] of edgesOf(m.s, m.key)) {
        const value = safeValue(w.schema, m.parts, raw);
        const body = bodyWith(m.parts, value);
        const taken = whole(body) || asciiCaseOf(m.s, value);
        const a = await call(w.method, route, body);
        sent++;
        const where = `${w.op.operationId} ${m.parts.join('.') || '(body)'} [${label}]`;
        const undescribed = checkAnswer(doc, answerAjv, { method: w.method, path: `/v2${route}`, status: a.status,
          contentType: a.type, body: a.body });
        if (undescribed) problems.push(`${where}: ${undescribed}`);
        if (a.status >= 500 || a.status < 200) problems.push(`${where}: answered ${a.status} ${a.text.slice(0, 120)}`);
        else if (taken !== (a.status < 300)) {
          problems.push(`${where}: ${taken ? 'refused, though the description takes it' : 'taken, though the description refuses it'} (${a.status} ${a.text.slice(0, 120)})`);
        } else if (taken && w.readable && !asciiCaseOf(m.s, value) && !m.s.enum) {
          const r = await call('GET', route);
          const diff = r.status === 200 ? differences(body, r.json, w.schema) : [`read back: ${r.status}`];
          if (diff.length && w.op.operationId !== 'setSystemStatus') problems.push(`${where}: not read back as sent: ${diff.slice(0, 2).join('; ')}`);
        }
      }
    }
  }

  // Nesting: up to 1024 levels in a member the description leaves open is
  // taken; one level more is refused with the described JSON reason.
  for (const [depth, ok] of [[1023, true], [1024, false]]) {
    const text = `{"unnamedMember": ${'['.repeat(depth)}${']'.repeat(depth)}}`;
    const a = await call('PUT', '/settings', text);
    sent++;
    const undescribed = checkAnswer(doc, answerAjv, { method: 'PUT', path: '/v2/settings', status: a.status, contentType: a.type, body: a.body });
    if (undescribed) problems.push(`nesting ${depth + 1}: ${undescribed}`);
    if ((a.status === 200) !== ok || (!ok && !(a.type.startsWith('application/json') && a.json?.message)))
      problems.push(`nesting ${depth + 1}: answered ${a.status} ${a.type} ${a.text.slice(0, 120)}`);
  }

  // The largest body the description allows each operation is taken: within
  // the body bound it states, which is the service's to the byte.
  const bodyBound = statedBytes('TooLarge');
  for (const w of writingOperations()) {
    const body = largestValue(w.schema);
    const size = Buffer.byteLength(JSON.stringify(body));
    if (size > bodyBound) problems.push(`${w.op.operationId}: its largest body (${size} bytes) is over the body bound (${bodyBound})`);
    if (!validatorOf(w.schema)(body)) problems.push(`${w.op.operationId}: the test's largest body is not valid: ${JSON.stringify(validatorOf(w.schema).errors).slice(0, 200)}`);
    const a = await call(w.method, routeFor(w, ranges, 0), body);
    sent++;
    if (a.status !== 200) problems.push(`${w.op.operationId}: the largest body (${size} bytes) answered ${a.status} ${a.text.slice(0, 120)}`);
  }
  const key = svc.headers['X-API-KEY'];
  const put = (bodyText) => Buffer.concat([Buffer.from(`PUT /v2/debug HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-KEY: ${key}\r\n`
    + `Content-Type: application/json\r\nContent-Length: ${Buffer.byteLength(bodyText)}\r\n\r\n`), Buffer.from(bodyText)]);
  for (const [size, status] of [[bodyBound, 200], [bodyBound + 1, 413]]) {
    const json = '{"statsLogging": false}';
    const a = await rawRequest(put(json + ' '.repeat(size - json.length)));
    sent++;
    const undescribed = checkAnswer(doc, answerAjv, { method: 'PUT', path: '/v2/debug', status: a.status, contentType: a.type, body: a.body });
    if (a.status !== status || undescribed) problems.push(`a body of ${size} bytes: ${a.status} (${undescribed || 'described'})`);
  }
  // The head bound, with the empty line that ends the head.
  const headBound = statedBytes('HeadTooLarge');
  for (const [size, status] of [[headBound, 200], [headBound + 1, 431]]) {
    const start = `GET /v2/debug HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-KEY: ${key}\r\nX-Pad: `;
    const head = `${start}${'p'.repeat(size - start.length - 4)}\r\n\r\n`;
    assert.equal(Buffer.byteLength(head), size);
    const a = await rawRequest(Buffer.from(head));
    sent++;
    const undescribed = checkAnswer(doc, answerAjv, { method: 'GET', path: '/v2/debug', status: a.status, contentType: a.type, body: a.body });
    if (a.status !== status || undescribed) problems.push(`a head of ${size} bytes: ${a.status} (${undescribed || 'described'})`);
  }

  // Paths only as the description spells them.
  const debug = (await call('GET', '/debug')).json;
  for (const route of ['/DEBUG', '/Debug', '/debug/']) {
    const a = await call('PUT', route, { statsLogging: !debug.statsLogging });
    sent++;
    if (a.status !== 404) problems.push(`PUT /v2${route}: answered ${a.status}, not 404`);
  }
  if (!isDeepStrictEqual((await call('GET', '/debug')).json, debug)) problems.push('a path in another spelling wrote the debug record');
  for (const route of ['/video/device/0/', '/VIDEO/devices', '/video/device/0/Banks']) {
    const a = await call('GET', route);
    sent++;
    if (a.status !== 404) problems.push(`GET /v2${route}: answered ${a.status}, not 404`);
  }

  // An upload whose body has a preamble before its one part (RFC 2046).
  const boundary = 'edgeBoundary88';
  const file = Buffer.from('package bytes\r\n--not the end\r\n');
  const multipart = Buffer.concat([Buffer.from(`This is a preamble.\r\n--${boundary}x\r\n\r\n--${boundary}\r\n`
    + 'Content-Disposition: form-data; name="file"; filename="p.pkg"\r\nContent-Type: application/octet-stream\r\n\r\n'),
  file, Buffer.from(`\r\n--${boundary}--\r\n`)]);
  const upload = await rawRequest(Buffer.concat([Buffer.from(`POST /v2/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-KEY: ${key}\r\n`
    + `X-Requested-With: XMLHttpRequest\r\nContent-Type: multipart/form-data; boundary=${boundary}\r\n`
    + `Content-Length: ${multipart.length}\r\n\r\n`), multipart]));
  sent++;
  if (upload.status !== 200) problems.push(`an upload with a preamble: ${upload.status} ${upload.body.toString().slice(0, 120)}`);
  else if (!fs.readFileSync(path.join(svc.world.dir, 'config', 'upload', 'upload.pkg')).equals(file)) problems.push('an upload with a preamble stored other bytes');

  console.log(`edges: ${sent} requests, ${((Date.now() - started) / 1000).toFixed(1)} s`);
  assert.ok(svc.child.exitCode === null && svc.child.signalCode === null, `the service ended: ${serviceLog(svc.world, svc.port)}`);
  assert.deepEqual(problems.slice(0, 40), [], `${problems.length} edges disagree with the description`);
});
