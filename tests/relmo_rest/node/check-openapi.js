#!/usr/bin/env node
// Checks the REST API description:
//  1. it is a valid OpenAPI 3.0.1 document (swagger-parser validation, every
//     $ref resolving, and the OpenAPI schema validator's strict check), with
//     the frame the service relies on, and every operation describes the
//     answers a client can meet (401, 403, 404 for an index, 415 for a body);
//  2. its components/schemas equal the JSON twin that the C++ tests read
//     (same schemas, properties and order), so the classes are checked
//     against exactly this document.
// Usage: node check-openapi.js <openapi.yaml> <schemas.json> [--write]
//   --write regenerates the JSON twin from the YAML.
'use strict';

const fs = require('fs');

let yaml;
let SwaggerParser;
try {
  yaml = require('js-yaml');
  SwaggerParser = require('@apidevtools/swagger-parser');
} catch (err) {
  console.error(`missing node packages (${err.message.split('\n')[0]}); run scripts/setup ` +
                '(npm install in tests/relmo_rest/node)');
  process.exit(1);
}

async function main() {
  const [yamlPath, twinPath, flag] = process.argv.slice(2);
  if (!yamlPath || !twinPath) {
    console.error('usage: check-openapi.js <openapi.yaml> <schemas.json> [--write]');
    return 2;
  }
  const doc = yaml.load(fs.readFileSync(yamlPath, 'utf8'));
  const twinText = JSON.stringify(doc.components && doc.components.schemas, null, 2) + '\n';
  if (flag === '--write') {
    fs.writeFileSync(twinPath, twinText);
    console.log(`wrote ${twinPath}`);
    return 0;
  }

  let passed = 0;
  let failed = 0;
  const check = (ok, what) => {
    if (ok) { passed++; } else { failed++; console.error(`FAIL: ${what}`); }
  };

  try {
    await SwaggerParser.validate(JSON.parse(JSON.stringify(doc)));
    check(true, 'valid');
  } catch (err) {
    check(false, `not a valid OpenAPI document: ${err.message}`);
  }

  try {
    const { Validator } = await import('@seriousme/openapi-schema-validator');
    const result = await new Validator().validate(JSON.parse(JSON.stringify(doc)));
    check(result.valid, `not valid against the OpenAPI 3.0 schema: ${JSON.stringify(result.errors)}`);
  } catch (err) {
    check(false, `the OpenAPI schema validator failed: ${err.message}`);
  }

  for (const [path, item] of Object.entries(doc.paths || {})) {
    for (const [method, op] of Object.entries(item)) {
      const codes = Object.keys(op.responses || {});
      const what = `${method.toUpperCase()} ${path}`;
      for (const code of ['200', '401', '403', '429']) check(codes.includes(code), `${what} describes ${code}`);
      if (path.includes('{')) check(codes.includes('404'), `${what} describes 404 for an index that names no entry`);
      if (op.requestBody) {
        check(codes.includes('400') && codes.includes('415'), `${what} describes 400 and 415 for its body`);
      }
      for (const p of op.parameters || []) {
        if (p.in !== 'path') continue;
        let schema = p.schema || {};
        if (schema.$ref) schema = doc.components.schemas[schema.$ref.split('/').pop()];
        check(schema.type === 'integer' && schema.minimum === 0 && Number.isInteger(schema.maximum),
              `${what} bounds its path index ${p.name}`);
      }
    }
  }
  const upload = doc.paths['/upload'] && doc.paths['/upload'].post;
  check(upload && (upload.parameters || []).some((p) => p.in === 'header' && p.name === 'X-Requested-With' && p.required),
        'the upload names its X-Requested-With header');

  check(doc.openapi === '3.0.1', 'openapi is "3.0.1"');
  check(doc.info && doc.info.title === 'OpenAPI Relmo|NDI', 'info.title');
  check(doc.info && doc.info.version === '1.0.0', 'info.version');
  check(doc.info && doc.info.license && doc.info.license.name === 'Apache-2.0', 'info.license.name');
  check(Array.isArray(doc.servers) && doc.servers.length === 1 && doc.servers[0].url === '/v2', 'one server "/v2"');
  const scheme = doc.components && doc.components.securitySchemes && doc.components.securitySchemes.app_id;
  check(scheme && scheme.type === 'apiKey' && scheme.in === 'header' && scheme.name === 'X-API-KEY',
        'security scheme app_id: apiKey in header X-API-KEY');
  const schemas = (doc.components && doc.components.schemas) || {};
  check(Object.keys(schemas).length === 50, `50 schemas (found ${Object.keys(schemas).length})`);

  let twin = '';
  try { twin = fs.readFileSync(twinPath, 'utf8'); } catch (err) { /* reported below */ }
  check(twin === twinText,
        `${twinPath} differs from the schemas of ${yamlPath}; regenerate it with --write and review the diff`);

  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (err) => { console.error(err); process.exit(1); });
