#!/usr/bin/env node
// Checks that the API description and the router agree: every route of the
// router's operation table appears in openapi.yaml under its path with its
// method, operationId, request body and reply schema, and the description has
// no operation the router lacks.
// Usage: node check-routes.js <openapi.yaml> <OAIApiOperations.inc>
// (run with the working directory holding node_modules with js-yaml).
'use strict';

const fs = require('fs');

let yaml;
try {
  yaml = require(require.resolve('js-yaml', { paths: [process.cwd()] }));
} catch (err) {
  console.error('missing node package js-yaml; run scripts/setup');
  process.exit(1);
}

const [yamlPath, incPath] = process.argv.slice(2);
const doc = yaml.load(fs.readFileSync(yamlPath, 'utf8'));
const inc = fs.readFileSync(incPath, 'utf8');

const routes = [];
const re = /^\{"(\w+)", "(\w+)", "([^"]+)", \{[^}]*\}, (\d), (true|false), "([^"]*)", "([^"]*)",/gm;
for (let m = re.exec(inc); m; m = re.exec(inc)) {
  routes.push({ id: m[1], method: m[2].toLowerCase(), path: m[3], body: m[6], reply: m[7] });
}

let passed = 0;
let failed = 0;
const check = (ok, what) => {
  if (ok) { passed++; } else { failed++; console.error(`FAIL: ${what}`); }
};

const refName = (schema) => (schema && schema.$ref ? schema.$ref.split('/').pop() : undefined);
const kindOf = (schema) => {
  if (!schema) return '';
  if (schema.type === 'array') return `list:${refName(schema.items)}`;
  if (schema.$ref) return `rec:${refName(schema)}`;
  return schema.type || '';
};

check(routes.length === 46, `46 routes in the router table (found ${routes.length})`);
const described = new Set();
for (const [p, item] of Object.entries(doc.paths || {})) {
  for (const [method, op] of Object.entries(item)) described.add(`${method} /v2${p} ${op.operationId}`);
}
for (const r of routes) {
  const item = (doc.paths || {})[r.path.replace(/^\/v2/, '')];
  const op = item && item[r.method];
  check(!!op, `${r.method.toUpperCase()} ${r.path} is described`);
  if (!op) continue;
  described.delete(`${r.method} ${r.path} ${op.operationId}`);
  check(op.operationId === r.id, `${r.path} ${r.method}: operationId ${op.operationId} is ${r.id}`);
  const params = (r.path.match(/\{(\w+)\}/g) || []).map((x) => x.slice(1, -1));
  const pathParams = (op.parameters || []).filter((x) => x.in === 'path').map((x) => x.name);
  check(JSON.stringify(params) === JSON.stringify(pathParams), `${r.id}: path parameters ${params}`);
  const ok = op.responses && op.responses['200'];
  check(!!ok, `${r.id}: a 200 reply`);
  const content = (ok && ok.content) || {};
  if (r.reply === 'plain') {
    check(Object.keys(content).length === 0, `${r.id}: no reply body`);
  } else if (r.reply === 'count') {
    check(content['text/plain'] && content['text/plain'].schema.type === 'integer', `${r.id}: text/plain integer`);
  } else if (r.reply === 'file') {
    check(!!content['application/octet-stream'], `${r.id}: octet-stream reply`);
  } else {
    const json = content['application/json'];
    check(json && kindOf(json.schema) === r.reply, `${r.id}: reply ${r.reply}`);
  }
  const body = op.requestBody && op.requestBody.content;
  if (r.body === '') {
    check(!body, `${r.id}: no request body`);
  } else if (r.body === 'upload') {
    check(body && body['multipart/form-data'], `${r.id}: multipart body`);
  } else {
    check(body && body['application/json'] && kindOf(body['application/json'].schema) === r.body,
          `${r.id}: request body ${r.body}`);
  }
}
check(described.size === 0, `no operation beyond the router's: ${[...described].join(', ')}`);

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
