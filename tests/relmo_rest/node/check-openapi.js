#!/usr/bin/env node
// Checks the REST API description:
//  1. it is a valid OpenAPI 3.0.1 document (swagger-parser validation, every
//     $ref resolving), with the frame the service relies on;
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
