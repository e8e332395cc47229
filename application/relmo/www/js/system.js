// System: status rows, network, settings, time, password, restart, support
// log, software upload and the statistics archive.
import { api, upload, hold, release, linkReason } from './api.js';
import { el, on, clear, select, field, toast, download, pending, remember, restore, deliberate, patch, loadingRow, drawnWhenReady, edited, changedElsewhere, sends, unsure, PollingPage } from './dom.js';
import { pairName } from './overview.js';
import * as L from './labels.js';
import { TIME_ZONES } from './timezones.js';

const STATUS_MS = 2000;
// Settings, time, network and update state are read again this often: a
// change made in another window shows here within this period.
const RECORDS_MS = 3000;

// One status row. A network row whose load cannot be measured (the interface
// reports no link speed) says so, with the interface's link, instead of a
// load of 0% in an unknown state.
// Until the interface list has come (`links` null) such a row reads
// "Loading…", not "Unknown".
function statusRow({ info, label, kind }, links) {
  const state = info.state || 'StatusStateUnknown';
  let value = info.value ?? '';
  let stateText = L.STATE_TEXT[state] || state;
  if (kind === 'network' && state === 'StatusStateUnknown') {
    const link = links ? links.get(label.replace(/ (receive|send)$/, '')) : undefined;
    value = 'not measured';
    stateText = !links ? 'Loading…' : link === undefined ? 'Unknown' : `link ${link ? 'up' : 'down'}`;
  }
  return el('tr', { class: `state-${L.STATE_CLASS[state] || 'unknown'}`, dataset: { key: `row:${label}` } },
    el('th', { text: label }),
    el('td', { text: value }),
    el('td', { text: info.extraValue || '', title: info.extraLabel || '' }),
    el('td', {}, el('span', { class: `dot ${L.STATE_CLASS[state] || 'unknown'}`, text: stateText })));
}

// The link column: up or down, with the speed when the interface knows it.
function linkText(st) {
  const state = st.connected ? 'up' : 'down';
  const speed = (st.linkState || '').replace(/\s*Unknown-Duplex$/i, '').trim();
  return speed && !/^0\b/.test(speed) ? `${state}, ${speed}` : state;
}

function megabytes(n) {
  return (n / 1e6).toFixed(1);
}

// The time record's members by the names of this page's fields: a refusal
// that names a member is told with the field's name, in the service's words.
const TIME_FIELDS = { timeZone: 'Time zone', mode: 'Mode', ntpAddress1: 'NTP server 1', ntpAddress2: 'NTP server 2', dateTime: 'Date and time' };
function timeFieldsNamed(message) {
  return String(message || '').replace(/^(timeZone|mode|ntpAddress1|ntpAddress2|dateTime)(?=:)/, (m) => TIME_FIELDS[m]);
}

// The audio channel counts the engines take; the service refuses any other.
const AUDIO_CHANNEL_COUNTS = [['2', '2'], ['8', '8'], ['16', '16']];


export class System extends PollingPage {
  constructor(root, app) {
    super(root, app);
    // This page reads the status the health mark shows: the window asks for
    // it on one timer, this page's.
    this.readsHealth = true;
    this.busy = false;
  }

  async start() {
    clear(this.root);
    // Every part reads "Loading…" until its data has come.
    this.statusBody = el('tbody', {}, loadingRow(4));
    this.info = el('dl', { class: 'info' });
    this.updateLog = el('ul', { class: 'update-log' });
    this.links = null;
    this.lastStatus = null;
    this.reconf = el('p', { class: 'reconfiguring', hidden: true });
    this.netBody = el('tbody', {}, loadingRow(4));
    this.settingsBox = el('div', {}, el('p', { class: 'hint loading', text: 'Loading…' }));
    this.timeBox = el('div', {}, el('p', { class: 'hint loading', text: 'Loading…' }));
    this.root.append(el('h1', { text: 'System' }));
    const parts = [
      this.reconf,
      this.statusPanel = el('section', { class: 'panel' }, el('h2', { text: 'Status' }),
        this.statusNote = el('p', { class: 'as-of status-note', hidden: true }),
        el('table', { class: 'status-table' },
          el('thead', {}, el('tr', {}, ['Reading', 'Value', 'Detail', 'State'].map((h) => el('th', { scope: 'col', text: h })))),
          this.statusBody), this.info),
      this.netPanel = el('section', { class: 'panel' }, el('h2', { text: 'Network interfaces' }),
        el('div', { class: 'table-scroll', tabindex: '0', role: 'region', 'aria-label': 'Network interfaces, scrolls sideways' }, el('table', { class: 'net-table' },
          el('thead', {}, el('tr', {}, ['Interface', 'MAC', 'Link', 'Address'].map((h) => el('th', { text: h })))),
          this.netBody))),
      el('section', { class: 'panel' }, el('h2', { text: 'Settings' }), this.settingsBox),
      el('section', { class: 'panel' }, el('h2', { text: 'Time' }), this.timeBox),
      this.passwordPanel(),
      this.maintenancePanel()];
    await drawnWhenReady(this.root, parts, Promise.all([this.refresh(), this.reloadRecords()]));
    this.timers.push(setInterval(() => this.refresh(), STATUS_MS));
    this.timers.push(setInterval(() => this.reloadRecords(), RECORDS_MS));
  }

  // The records this page shows besides the status, read again as a whole
  // (one read at a time).
  async reloadRecords() {
    if (this.stopped || this.readingRecords) return;
    this.readingRecords = true;
    try {
      await Promise.all([this.loadSettings(), this.loadTime(), this.loadNet(), this.loadUpdateState()]);
    } finally {
      this.readingRecords = false;
    }
  }

  // Returns once the page is drawn from the records (up).
  reachability(up) {
    if (this.stopped) return undefined;
    if (up) return Promise.all([this.refresh(), this.reloadRecords()]);
    this.showUnreachable();
    return undefined;
  }

  // The service went away: what was read before stays, greyed, with the
  // time it was read; nothing is shown as current.
  showUnreachable() {
    const when = this.statusAt ? ` Shown as of ${this.statusAt.toLocaleTimeString()}.` : '';
    this.statusNote.hidden = false;
    this.statusNote.textContent = `Status unknown: the service ${linkReason()}.${when}`;
    for (const box of [this.statusPanel, this.netPanel]) box.classList.add('stale-facts');
    for (const row of this.statusBody.querySelectorAll('tr')) row.className = 'state-unknown';
    for (const dot of this.statusBody.querySelectorAll('.dot')) { dot.className = 'dot unknown'; dot.textContent = 'Unknown'; }
  }

  async refresh() {
    if (this.busy || this.stopped) return;
    this.busy = true;
    try {
      const [status, sys] = await Promise.all([api.status(), api.systemStatus()]);
      if (this.stopped) return;
      this.app.showHealth(status, sys);
      this.showStatus(status || {});
      this.showSystemStatus(sys || {});
    } catch (e) {
      if (e && e.status === 0) this.showUnreachable();
      this.app.healthFailed(e, 'System status');
    } finally {
      this.busy = false;
    }
  }

  showStatus(s) {
    this.lastStatus = s;
    this.statusAt = new Date();
    this.statusNote.hidden = true;
    for (const box of [this.statusPanel, this.netPanel]) box.classList.remove('stale-facts');
    const rows = [
      ...(s.overall ? [{ info: s.overall, label: s.overall.label || 'Overall Status' }] : []),
      ...L.statusRows(s),
    ];
    patch(this.statusBody, rows.map((r) => statusRow(r, this.links)));
    const facts = [];
    this.serialNumber = String(s.systemSerialNumber ?? '').trim();
    facts.push(
      ['Date', s.systemDate], ['Time', s.systemTime], ['Host up', s.systemUptime], ['Operating system', s.systemOsName],
      ['Serial number', s.systemSerialNumber], ['Software', s.systemAppSwVersion], ['NDI', s.systemNdiVersion],
      ...(s.firmwareForVideoDevices || []).map((f, i) => [`Card ${i + 1} firmware`, String(f ?? '').trim() || 'not readable']),
      ...(s.referenceFormat || []).map((f, i) => [`Card ${i + 1} reference`, f]));
    patch(this.info, facts.filter(([, v]) => v !== undefined && v !== '')
      .map(([k, v]) => [el('dt', { text: k, dataset: { key: `dt:${k}` } }), el('dd', { text: String(v), dataset: { key: `dd:${k}` } })]));
  }

  showSystemStatus(sys) {
    this.reconf.hidden = !sys.reconfiguring;
    this.reconf.textContent = sys.reconfiguring ? `Reconfiguring: ${sys.reconfiguringMsg || ''}` : '';
    // The service keeps the newest message first; so does the list, without
    // numbers that would count backwards.
    patch(this.updateLog, (sys.updateMsg || []).slice(0, 10).map((m) => el('li', { text: m })));
  }

  // What the service keeps of an upload, after a restart too: the stored
  // package and the update request, which nothing in this service carries
  // out.
  async loadUpdateState() {
    let config;
    try {
      config = (await api.systemConfig()) || {};
    } catch (e) {
      this.app.failed(e, 'Software update');
      return;
    }
    this.updateState.textContent = config.updateRequest
      ? 'A software package is stored on the unit and an update is requested, but not installed: this service does not install packages, so the software running is unchanged.'
      : '';
    this.updateState.hidden = !config.updateRequest;
  }

  async loadNet() {
    try {
      const list = await api.netDevices();
      if (this.stopped) return;
      this.links = new Map();
      const rows = [];
      if (!Array.isArray(list) || list.length === 0) {
        rows.push(el('tr', { dataset: { key: 'none' } }, el('td', { colspan: '4', class: 'empty', text: 'No network interface listed.' })));
      }
      for (const n of Array.isArray(list) ? list : []) {
        const st = n.status || {};
        if (st.name) this.links.set(st.name, !!st.connected);
        rows.push(el('tr', { dataset: { key: `if:${st.name || ''}` } },
          el('td', { text: st.name || '—' }), el('td', { text: st.mac || '—' }),
          el('td', { class: 'link', text: linkText(st) }),
          el('td', { text: (n.activeParams && n.activeParams.address) || '—' })));
      }
      patch(this.netBody, rows);
      // The network rows drawn before the list came now know their links.
      if (this.lastStatus) this.showStatus(this.lastStatus);
    } catch (e) {
      // A list that did not come: the rows no longer wait for it.
      if (!this.links) {
        this.links = new Map();
        if (this.lastStatus) this.showStatus(this.lastStatus);
      }
      // Rows read before stay, greyed (see showUnreachable).
      if (e && e.status === 0 && !this.netBody.querySelector('tr[data-key^="if:"]')) {
        patch(this.netBody, [el('tr', { dataset: { key: 'none' } }, el('td', { colspan: '4', class: 'empty', text: 'Unknown: the service cannot be reached.' }))]);
      }
      this.app.failed(e, 'Network interfaces');
    }
  }

  async loadSettings() {
    let s;
    let dbg;
    const asked = Date.now();
    try {
      [s, dbg] = await Promise.all([api.settings(), api.debug()]);
    } catch (e) {
      this.app.failed(e, 'Settings');
      return;
    }
    s = s || {};
    dbg = dbg || {};
    const audio = s.audio || {};
    const ndi = s.ndiConfig || {};
    // The preview rate and the audio channel count restart the engines.
    // The control shows the change as pending until the service answers;
    // a value the service refuses goes back to the one it keeps, with its
    // message. The toast names the new value.
    const save = (what, rec, control, said) => {
      const done = 'engineRefreshRate' in rec || (rec.audio && 'maxChannels' in rec.audio)
        ? this.app.startReconfigure(`changing ${what.toLowerCase()}`) : null;
      return pending(control, api.setSettings(rec)).then(
        () => { if (done) done(true); remember(control); toast(said || `${what} saved.`, 'info'); },
        // One that may have been stored stays as set until the records say.
        (e) => {
          if (done) done(false);
          const told = this.app.failed(e, `Could not save ${what}`);
          if (!(e && e.unsure)) restore(control);
          else if (control.isConnected) unsure(control, what, told, e);
        });
    };
    const onOff = (label, on) => `${label} ${on ? 'on' : 'off'}`;
    const text = (label, key) => field(label, remember(el('input', {
      type: 'text', value: s[key] || '', 'aria-label': label,
      onchange: sends((e) => save(label, { [key]: e.target.value }, e.target, e.target.value ? `${label}: ${e.target.value}` : `${label} cleared`)),
    })));
    const number = (label, value, min, max, make) => field(label, deliberate(remember(el('input', {
      type: 'number', min: String(min), max: String(max), value: String(value), 'aria-label': label,
    })), (text, node) => {
      const v = Number(text);
      if (text.trim() === '' || !Number.isInteger(v) || v < min || v > max) {
        // Not sent: the field shows again what is stored.
        restore(node);
        toast(`${label} must be a whole number from ${min} to ${max}; it stays ${node.value}.`);
        return null;
      }
      return save(label, make(v), node, `${label}: ${v}`);
    }));
    const choice = (label, table, value, make) => field(label, select(table, value,
      (v, node) => save(label, make(v), node, `${label}: ${L.labelOf(table, v)}`), label));
    const check = (label, on, make) => el('label', { class: 'check' }, remember(el('input', {
      type: 'checkbox', checked: on, onchange: (e) => save(label, make(e.target.checked), e.target, onOff(label, e.target.checked)),
    })), el('span', { text: label }));
    // The pairs the output carries, by their channels; a stored pair it
    // does not carry (the service keeps 0..8 whatever the count) is listed
    // as it is and said.
    const channels = Number(audio.maxChannels) || 8;
    const storedPair = Number.isInteger(audio.monitorPairIndex) ? audio.monitorPairIndex : 0;
    // The service measures pair 8 as 15–16, the last pair there is.
    const measuredPair = Math.min(Math.max(storedPair, 0), 7);
    const pairs = Array.from({ length: Math.max(1, channels / 2) }, (_, i) => [String(i), pairName(i)]);
    const uncarried = measuredPair >= channels / 2;
    if (storedPair >= channels / 2) pairs.push([String(storedPair), `${pairName(measuredPair)}${uncarried ? ' (not carried)' : ''}`]);
    patch(this.settingsBox, [el('div', { class: 'settings-grid', dataset: { key: 'settings' } },
      text('Location', 'systemLocation'),
      text('Organisation', 'systemOrganizationName'),
      text('User or team', 'systemOrganizationUserOrTeam'),
      text('Support contact', 'systemOrganizationSupportInfo'),
      choice('Audio channels', AUDIO_CHANNEL_COUNTS, String(audio.maxChannels ?? 8), (v) => ({ audio: { maxChannels: Number(v) } })),
      choice('Monitored pair', pairs, String(storedPair), (v) => ({ audio: { monitorPairIndex: Number(v) } })),
      check('Mute local monitor', !!audio.mute, (on) => ({ audio: { mute: on } })),
      number('Preview rate (%)', s.engineRefreshRate ?? 100, 0, 100, (v) => ({ engineRefreshRate: v })),
      el('label', { class: 'check' }, el('input', {
        type: 'checkbox', name: 'statsLogging', checked: !!dbg.statsLogging,
        onchange: (e) => {
          const on = e.target.checked;
          pending(e.target, api.setDebug({ statsLogging: on })).then(
            () => {
              // A hint about switching it on is stale now.
              this.statsState.textContent = '';
              toast(on ? 'Statistics logging is on: the NDI to SDI channels write statistics files.' : 'Statistics logging is off.', 'info');
            },
            (err) => { if (!(err && err.unsure)) e.target.checked = !on; this.app.failed(err, 'Could not switch statistics logging'); });
        },
      }), el('span', { text: 'Statistics logging (NDI to SDI channels)' })),
      choice('NDI discovery', L.DISCOVERY, s.ndiSourceDiscoveryMode || 'NdiSourceDiscoveryAll', (v) => ({ ndiSourceDiscoveryMode: v })),
      choice('NDI receive mode', L.RECEIVE_MODES, ndi.receiveMode || 'NdiConfigReceiveSingleTcp', (v) => ({ ndiConfig: { receiveMode: v } })),
      check('Use discovery server', !!ndi.useDiscoveryServer, (on) => ({ ndiConfig: { useDiscoveryServer: on } })),
      field('Discovery servers', remember(el('input', { type: 'text', value: (ndi.discoveryServers || []).join(', '), placeholder: 'host or address, comma separated',
        onchange: sends((e) => {
          const list = e.target.value.split(',').map((x) => x.trim()).filter(Boolean);
          save('Discovery servers', { ndiConfig: { discoveryServers: list } }, e.target, `Discovery servers: ${list.length ? list.join(', ') : 'none'}`);
        }) })))),
      el('p', { class: 'hint pair-note', dataset: { key: 'pair-note' }, hidden: !uncarried,
        text: uncarried ? `Monitored pair ${pairName(measuredPair)}: not carried at ${channels} channels, so the tiles that are not selected measure no channel.` : '' }),
      el('p', { class: 'hint', dataset: { key: 'channels-hint' }, text: 'Audio channels counts the channels of the NDI outputs (SDI → NDI); an SDI output carries the channels the card embeds (16, or 8 for 4096-wide 4K), the source\'s and silence after them.' }),
      el('p', { class: 'hint', dataset: { key: 'ndi-hint' }, text: 'NDI settings take effect when the service starts again.' })],
    { onChangedElsewhere: changedElsewhere, askedAt: asked });
    this.app.pageDrawn();
  }

  async loadTime() {
    let t;
    try {
      t = (await api.timeConfig()) || {};
    } catch (e) {
      this.app.failed(e, 'Time configuration');
      return;
    }
    if (this.stopped) return;
    // Every control shows what the service stores; the zone the host runs
    // is said beside it. What the operator changes stays over the rereads
    // until it is applied or they take the stored value back (see `patch`).
    const host = t.hostTimeZone || '';
    const stored = t.timeZone || '';
    const zones = TIME_ZONES.map((z) => [z, z]);
    if (host && !TIME_ZONES.includes(host)) zones.unshift([host, `${host} (the host's own zone)`]);
    if (stored && !zones.some(([z]) => z === stored)) zones.unshift([stored, `${stored} (not in the list)`]);
    if (!stored) zones.unshift(['', '— none stored —']);
    const zone = select(zones, stored, () => {}, 'Time zone');
    zone.name = 'timeZone';
    let note = '';
    if (host && stored && host !== stored) {
      let serial = this.serialNumber;
      if (serial === undefined) {
        try {
          serial = String(((await api.status()) || {}).systemSerialNumber ?? '').trim();
        } catch (_) { serial = ''; }
      }
      note = `The host runs ${host}; the stored time zone is ${stored}. `
        + (serial ? 'The host has not taken the stored zone: apply the time settings again, or see the service log.'
          : "This unit has no serial number, so the service leaves the host's clock and time zone alone.");
    } else if (host) {
      note = `The host runs ${host}.`;
    }
    const zoneNote = el('p', { class: 'hint time-zone-note', dataset: { key: 'zone-note' }, text: note });
    const modeValue = t.mode || 'Automatic';
    const mode = select([['Automatic', 'Automatic (NTP)'], ['Manual', 'Manual']], modeValue, () => {}, 'Time mode');
    on(mode, 'input', (e) => this.showTimeMode(e.currentTarget.value));
    const ntp1 = remember(el('input', { type: 'text', value: t.ntpAddress1 || '', placeholder: 'pool.ntp.org', 'aria-label': 'NTP server 1' }));
    const ntp2 = remember(el('input', { type: 'text', value: t.ntpAddress2 || '', 'aria-label': 'NTP server 2' }));
    // Never stored: what the operator types stays until it is applied.
    const when = remember(el('input', { type: 'datetime-local', step: '1', value: '', 'aria-label': 'Date and time' }));
    // The fields of the mode the control shows: the operator's choice while
    // it is not applied.
    const shownMode = this.timeBox.querySelector('select[aria-label="Time mode"]');
    const manualShown = (shownMode && edited(shownMode) ? shownMode.value : modeValue) === 'Manual';
    const auto = el('div', { class: 'settings-grid time-auto', dataset: { key: 'time-auto' }, hidden: manualShown }, field('NTP server 1', ntp1), field('NTP server 2', ntp2));
    const manual = el('div', { class: 'settings-grid time-manual', dataset: { key: 'time-manual' }, hidden: !manualShown }, field('Date and time', when));
    const apply = el('button', { type: 'button', text: 'Apply time settings', dataset: { key: 'time-apply' }, onclick: (e) => this.applyTime(e.currentTarget) });
    patch(this.timeBox, [el('div', { class: 'settings-grid', dataset: { key: 'time-top' } },
      el('label', { class: 'field zone-field' }, el('span', { text: 'Time zone' }), zone), field('Mode', mode)),
    zoneNote, auto, manual, apply], { onChangedElsewhere: changedElsewhere });
  }

  showTimeMode(value) {
    this.timeBox.querySelector('.time-manual').hidden = value !== 'Manual';
    this.timeBox.querySelector('.time-auto').hidden = value === 'Manual';
  }

  // Only what the operator changed goes: the zone, the mode, the servers
  // of the automatic mode and the date of the manual one, each when it
  // differs from what the service stores. With nothing changed the service
  // applies its stored settings to the host again. The toast says whether
  // the service keeps what was sent.
  async applyTime(button) {
    const box = this.timeBox;
    const control = (sel) => box.querySelector(sel);
    const zone = control('select[name="timeZone"]');
    const mode = control('select[aria-label="Time mode"]');
    const ntp = [control('input[aria-label="NTP server 1"]'), control('input[aria-label="NTP server 2"]')];
    const when = control('input[aria-label="Date and time"]');
    const rec = {};
    if (edited(zone)) rec.timeZone = zone.value;
    if (edited(mode)) rec.mode = mode.value;
    if (mode.value === 'Manual') {
      if (when.value) rec.dateTime = when.value.length === 16 ? `${when.value}:00` : when.value;
      else if (rec.mode) { toast('Choose the date and time first.'); return; }
    } else {
      ntp.forEach((n, i) => { if (edited(n)) rec[`ntpAddress${i + 1}`] = n.value.trim(); });
    }
    try {
      await pending(button, api.setTimeConfig(rec));
    } catch (e) {
      // What the operator changed stays, to be applied again or taken back.
      if (e && e.status === 400) e.message = timeFieldsNamed(e.message);
      this.app.failed(e, 'Time settings');
      this.loadTime();
      return;
    }
    // Applied: the date is not kept; the other controls take what the
    // service stores at the next read.
    when.value = '';
    // What the service keeps now, and whether it touches the host: a unit
    // without a serial number (a development machine) keeps the settings
    // but leaves the host's clock and time zone alone.
    let kept = null;
    let serial = this.serialNumber;
    try {
      [kept, serial] = await Promise.all([api.timeConfig(), api.status().then((st) => String((st || {}).systemSerialNumber ?? '').trim())]);
    } catch (_) { /* said below as not known */ }
    const differ = !kept ? [] : ['timeZone', 'mode', 'ntpAddress1', 'ntpAddress2']
      .filter((k) => k in rec && (kept[k] ?? '') !== rec[k]).map((k) => `${k} ${kept[k] || 'unset'}, not ${rec[k] || 'empty'}`);
    if (!kept) toast('Time settings sent; what the service keeps could not be read back.', 'info');
    else if (differ.length) toast(`Time settings not stored as sent: the service keeps ${differ.join('; ')}.`);
    else {
      toast((serial ? 'Time settings applied.' : "Time settings stored; the host's clock is left alone on a unit without a serial number.")
        + ` Time zone: ${kept.timeZone || 'unset'}.`, 'info');
    }
    this.refresh();
    this.loadTime();
  }

  passwordPanel() {
    const current = el('input', { type: 'password', autocomplete: 'current-password', name: 'current' });
    const next = el('input', { type: 'password', autocomplete: 'new-password', name: 'new', minlength: '8' });
    const again = el('input', { type: 'password', autocomplete: 'new-password', name: 'again', minlength: '8' });
    const submit = el('button', { type: 'submit', text: 'Change password' });
    const form = el('form', { class: 'settings-grid', onsubmit: async (e) => {
      e.preventDefault();
      submit.disabled = true;
      const ok = await pending(submit, changePassword(current.value, next.value, again.value, this.app));
      submit.disabled = false;
      if (ok) form.reset();
    } }, field('Current password', current), field('New password', next), field('New password again', again), submit);
    return el('section', { class: 'panel' }, el('h2', { text: 'Password' }), form);
  }

  maintenancePanel() {
    const progress = el('progress', { max: '100', value: '0', hidden: true });
    const fileInput = el('input', { type: 'file', name: 'file', 'aria-label': 'Software package' });
    const uploadBtn = el('button', { type: 'button', text: 'Upload', onclick: async () => {
      const file = fileInput.files && fileInput.files[0];
      if (!file) { toast('Choose a package file first.'); return; }
      // Until the first bytes are taken the bar runs without a value: the
      // service may take a moment before it reads the body.
      progress.hidden = false;
      progress.removeAttribute('value');
      uploadBtn.disabled = true;
      this.uploadState.textContent = 'Uploading…';
      // The bar follows every progress event of the upload and glides to
      // each new value instead of jumping, never ahead of what was sent.
      let target = 0;
      let frame = 0;
      const glide = () => {
        frame = 0;
        const shown = progress.value + Math.max(0.25, (target - progress.value) * 0.2);
        progress.value = Math.min(shown, target);
        if (progress.value < target) frame = requestAnimationFrame(glide);
      };
      try {
        await upload(file, (done, total) => {
          target = Math.min(100, (done * 100) / total);
          this.uploadState.textContent = `Uploading… ${Math.floor(target)}% (${megabytes(done)} of ${megabytes(total)} MB)`;
          if (!frame) frame = requestAnimationFrame(glide);
        });
        if (frame) cancelAnimationFrame(frame);
        progress.value = 100;
        // What the service did with it, and what it does not do.
        let requested = false;
        try {
          requested = !!((await api.systemConfig()) || {}).updateRequest;
        } catch (_) { /* said below as not known */ }
        toast(`Upload complete: ${file.name} is stored on the unit, not installed.`, 'info');
        this.uploadState.textContent = `Upload complete. ${file.name} (${megabytes(file.size)} MB) is stored on the unit as its software package${requested ? ' and an update is marked as requested' : ''}. `
          + 'The service does not check or install the package itself: it stays stored, unchanged, until the next upload replaces it.';
      } catch (e) {
        if (frame) cancelAnimationFrame(frame);
        this.uploadState.textContent = `Upload failed: ${e.message}`;
        this.app.failed(e, 'Upload failed');
      } finally {
        uploadBtn.disabled = false;
        this.refresh();
        this.loadUpdateState();
      }
    } });
    // No live regions here: the progress would be read at every step; what
    // came of an action is said once by its toast.
    this.uploadState = el('p', { class: 'upload-state' });
    this.updateState = el('p', { class: 'update-state', hidden: true });
    this.statsState = el('p', { class: 'stats-state hint' });
    return el('section', { class: 'panel' }, el('h2', { text: 'Maintenance' }),
      el('div', { class: 'buttons' },
        el('button', { type: 'button', text: 'Download support log', onclick: async () => {
          try {
            const log = await api.supportLog();
            if (!log || !log.name) throw new Error('The service could not write a support log.');
            download(new Blob([log.contents || ''], { type: 'application/json' }), log.name);
          } catch (e) {
            this.app.failed(e, 'Support log');
          }
        } }),
        el('button', { type: 'button', text: 'Download statistics', onclick: async () => {
          try {
            download(await api.csvFiles(), 'csvfiles.tgz');
            this.statsState.textContent = '';
          } catch (e) {
            // No files yet (404) is an answer, not a fault: the message says
            // what to do.
            this.statsState.textContent = e.message;
            if (e.status !== 404) this.app.failed(e, 'Statistics');
            else toast(e.message, 'info');
          }
        } }),
        el('button', { type: 'button', class: 'danger', text: 'Restart service', onclick: async () => {
          if (!window.confirm('Restart the service? Every channel stops for a moment.')) return;
          try {
            await api.setSystemConfig({ refresh: true });
            toast('The service is restarting.', 'info');
            await this.app.awaitRestart();
            // The page is drawn afresh: the focus goes back to this button.
            const again = [...document.querySelectorAll('main button.danger')].find((b) => b.textContent === 'Restart service');
            if (again && (document.activeElement === document.body || !document.activeElement)) again.focus({ preventScroll: true });
          } catch (e) {
            this.app.failed(e, 'Restart');
          }
        } })),
      this.statsState,
      el('h3', { text: 'Software update' }),
      el('div', { class: 'upload' }, fileInput, uploadBtn, progress),
      this.uploadState,
      this.updateState,
      el('h3', { text: 'Update messages (newest first)' }),
      this.updateLog);
  }
}

// Shared by the system page and the first-start page. While the change is
// on its way this window sends nothing else: a poll that reached the service
// after the change, still with the old password, would be refused. Once the
// change holds the window stops and says it changed the password itself.
export async function changePassword(current, next, again, app) {
  if (next !== again) { toast('The two new passwords differ.'); return false; }
  if (next.length < 8) { toast('The new password needs at least 8 characters.'); return false; }
  app.changingPassword = true;
  hold();
  let r;
  try {
    r = await api.setPassword(current, next);
  } catch (e) {
    app.changingPassword = false;
    release();
    // Refused by the change itself (locked out after wrong current
    // passwords, another change under way): the window goes on.
    if (e && e.answered) toast(`The password was not changed: ${e.message}`);
    else app.failed(e, 'Password');
    return false;
  }
  if (!r || !r.successful) {
    app.changingPassword = false;
    release();
    toast((r && r.message) || 'The password was not changed.');
    return false;
  }
  app.passwordChangedHere();
  toast(r.message || 'Password changed.', 'info');
  return true;
}
