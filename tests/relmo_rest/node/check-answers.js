#!/usr/bin/env node
// Checks answers of the running service against the REST API description:
// every answer's status must be described for its operation, its content
// type must be one the description gives for that status, and its body must
// validate against the described schema (JSON Schema with formats, members
// outside the description refused). An answer described without content
// must have an empty body; a described raw body (x-raw-body) must match byte
// for byte.
// Usage: node check-answers.js <openapi.yaml> <answers.json>
// (or required: strictCopy, findOperation, makeAjv, checkAnswer)
//   answers.json: [{"method", "path", "status", "contentType", "body" (Base64)}]
'use strict';

const fs = require('fs');

let yaml;
let Ajv;
let addFormats;
try {
  yaml = require('js-yaml');
  Ajv = require('ajv');
  addFormats = require('ajv-formats');
} catch (err) {
  console.error(`missing node packages (${err.message.split('\n')[0]}); run scripts/setup ` +
                '(npm install in tests/relmo_rest/node)');
  process.exit(1);
}

// A copy of a schema in which every object schema takes no member it does
// not name, and references point into the schemas registered as "api".
function strictCopy(schema) {
  if (Array.isArray(schema)) return schema.map(strictCopy);
  if (!schema || typeof schema !== 'object') return schema;
  const out = {};
  for (const [key, value] of Object.entries(schema)) {
    if (key === '$ref' && typeof value === 'string') out[key] = value.replace('#/components/schemas/', 'api#/$defs/');
    else if (key === 'properties') out[key] = Object.fromEntries(Object.entries(value).map(([k, v]) => [k, strictCopy(v)]));
    else out[key] = strictCopy(value);
  }
  if (out.type === 'object' && out.properties && out.additionalProperties === undefined) out.additionalProperties = false;
  return out;
}

// The operation of the description for a method and a path under the server's /v2.
function findOperation(doc, method, path) {
  const bare = path.split('?')[0];
  if (!bare.startsWith('/v2/')) return null;
  const rest = bare.slice(3);
  for (const [template, item] of Object.entries(doc.paths)) {
    const pattern = new RegExp('^' + template.replace(/[.*+?^$()|[\]\\]/g, '\\$&').replace(/\{[^}]+\}/g, '[^/]+') + '$');
    if (pattern.test(rest) && item[method.toLowerCase()]) return { template, op: item[method.toLowerCase()] };
  }
  return null;
}

// An Ajv that knows the description's schemas (as "api") and formats, and
// takes the OpenAPI keywords that are no JSON Schema ones.
function makeAjv(doc) {
  const ajv = new Ajv({ allErrors: true, strict: true, strictTypes: false, strictRequired: false });
  addFormats(ajv);
  // The OpenAPI keywords that are no JSON Schema ones: known, checking nothing.
  for (const keyword of ['example', 'readOnly', 'writeOnly', 'deprecated', 'xml', 'externalDocs', 'discriminator',
                         'nullable', 'x-raw-body', 'x-refusal']) {
    try { ajv.addKeyword(keyword); } catch (err) { /* already one of Ajv's own */ }
  }
  ajv.addSchema({ $id: 'api', $defs: strictCopy(doc.components.schemas) });
  return ajv;
}

// Checks one answer { method, path, status, contentType, body (Buffer) }:
// null when it is described, else what is wrong. `operationId` is set on
// the answer when its operation is found.
function checkAnswer(doc, ajv, a) {
  const what = `${a.method} ${a.path} ${a.status}`;
  const found = findOperation(doc, a.method, a.path);
  if (!found) return `${what}: no such operation in the description`;
  a.operationId = found.op.operationId;
  let response = found.op.responses[String(a.status)];
  if (response && response.$ref) response = doc.components.responses[response.$ref.split('/').pop()];
  if (!response) return `${what}: status not described for ${found.op.operationId}`;
  const body = a.body;
  const type = (a.contentType || '').split(';')[0].trim().toLowerCase();
  if (!response.content) {
    return body.length !== 0 ? `${what}: described without a body, got ${body.length} bytes` : null;
  }
  const media = response.content[type];
  if (!media) return `${what}: content type "${type}" not described (${Object.keys(response.content).join(', ')})`;
  if (media['x-raw-body'] !== undefined && body.toString('utf8') === media['x-raw-body']) return null;
  let value;
  if (type === 'application/json') {
    try { value = JSON.parse(body.toString('utf8')); } catch (err) { return `${what}: not JSON: ${err.message}`; }
  } else if (type === 'text/plain') {
    const text = body.toString('utf8');
    value = media.schema && media.schema.type === 'integer' && /^-?[0-9]+$/.test(text) ? Number(text) : text;
  } else {
    return null;  // a page or an archive: a string of bytes
  }
  if (!ajv.compiledAnswers) ajv.compiledAnswers = new Map();
  let validate = ajv.compiledAnswers.get(media);
  if (!validate) {
    validate = ajv.compile(strictCopy(media.schema || {}));
    ajv.compiledAnswers.set(media, validate);
  }
  if (validate(value)) return null;
  return `${what}: ${ajv.errorsText(validate.errors)}: ${body.toString('utf8').slice(0, 300)}`;
}

function main() {
  const [yamlPath, answersPath] = process.argv.slice(2);
  if (!yamlPath || !answersPath) {
    console.error('usage: check-answers.js <openapi.yaml> <answers.json>');
    return 2;
  }
  const doc = yaml.load(fs.readFileSync(yamlPath, 'utf8'));
  const answers = JSON.parse(fs.readFileSync(answersPath, 'utf8'));
  const ajv = makeAjv(doc);

  let passed = 0;
  let failed = 0;
  const fail = (what) => { failed++; console.error(`FAIL: ${what}`); };
  const seen = new Set();
  for (const a of answers) {
    const answer = { ...a, body: Buffer.from(a.body || '', 'base64') };
    const problem = checkAnswer(doc, ajv, answer);
    if (answer.operationId) seen.add(answer.operationId);
    if (problem) fail(problem);
    else passed++;
  }
  const all = Object.values(doc.paths).flatMap((item) => Object.values(item).map((op) => op.operationId));
  const missed = all.filter((id) => !seen.has(id));
  if (missed.length) fail(`operations never called: ${missed.join(', ')}`);
  else passed++;
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

module.exports = { strictCopy, findOperation, makeAjv, checkAnswer };

if (require.main === module) process.exit(main());
