// A small status page over the REST API (same origin, the browser's login).
'use strict';

async function getJson(path) {
  const reply = await fetch('/v2' + path, { credentials: 'same-origin' });
  if (!reply.ok) throw new Error(path + ': ' + reply.status);
  return reply.json();
}

function text(id, value) {
  document.getElementById(id).textContent = value;
}

async function refresh() {
  try {
    const status = await getJson('/status');
    text('status', `${status.systemOsName || ''}\nuptime ${status.systemUptime || ''}\n` +
                   `CPU ${status.cpuUsageSystem || ''}  memory ${status.memoryUsage || ''}`);
    const system = await getJson('/system/status');
    text('system', (system.reconfiguring ? system.reconfiguringMsg + '\n' : '') +
                   (system.updateMsg || []).slice(0, 5).join('\n'));
    const devices = await getJson('/video/devices');
    const table = document.createElement('table');
    table.innerHTML = '<tr><th>Device</th><th>Bank</th><th>Tile</th><th>Label</th><th>Enabled</th></tr>';
    devices.forEach((device, d) => (device.banks || []).forEach((bank, b) => (bank.tiles || []).forEach((tile, t) => {
      const row = table.insertRow();
      [d, b, t, tile.ndiLabel || tile.description || '', tile.enabled ? 'yes' : 'no']
        .forEach((value) => { row.insertCell().textContent = String(value); });
    })));
    const holder = document.getElementById('devices');
    holder.replaceChildren(table);
  } catch (err) {
    text('status', String(err));
  }
}

refresh();
setInterval(refresh, 2000);
