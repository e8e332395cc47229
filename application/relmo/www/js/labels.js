// Display texts of the REST enumerations. Values are the API's own.

export const DIRECTIONS = [
  ['DirectionSdiToNdi', 'SDI → NDI'],
  ['DirectionNdiToSdi', 'NDI → SDI'],
];
export const RATE_TYPES = [
  ['NTSC Fractional', '59.94 / 29.97 (NTSC fractional)'],
  ['NTSC Integer', '60 / 30 (NTSC integer)'],
  ['PAL', '50 / 25 (PAL)'],
];
export const GENLOCK = [
  ['GenlockSourceFreerun', 'Free run'],
  ['GenlockSourceDeviceReference', 'Reference input'],
];
export const BANK_MODES = [
  ['BankModeChannel', 'Four channels'],
  ['BankMode4K', 'One 4K channel'],
  ['BankModeVideoPlusKey', 'Two video + key'],
];
export const BUFFER_LEVELS = [
  ['BankBufferLevelLowest', 'Lowest latency'],
  ['BankBufferLevelLower', 'Lower'],
  ['BankBufferLevelStandard', 'Standard'],
  ['BankBufferLevelHigher', 'Higher'],
  ['BankBufferLevelHighest', 'Highest (safest)'],
];
export const NDI_OUT_FORMATS = [
  ['NdiOutPixelFormat8BitUYVY', '8-bit UYVY'],
  ['NdiOutPixelFormat16BitP216', '16-bit P216'],
];
export const TC_SOURCES = [
  ['SdiInTimecodeSourceNone', 'None'],
  ['SdiInTimecodeSourceAuto', 'Auto'],
  ['SdiInTimecodeSourceLTC', 'LTC'],
  ['SdiInTimecodeSourceVITC1', 'VITC 1'],
  ['SdiInTimecodeSourceVITC2', 'VITC 2'],
  ['SdiInTimecodeSourceUTC', 'UTC'],
  ['SdiInTimecodeSourceTOD', 'Time of day'],
  ['SdiInTimecodeSourceFRAME', 'Frame count'],
];
export const NDI_IN_TC = [
  ['NdiInTimecodeNonDrop', 'Non-drop'],
  ['NdiInTimecodeDrop', 'Drop frame'],
];
export const CONVERT = [
  ['VideoConvertActual', 'Actual size'],
  ['VideoConvertScale', 'Scale to fit'],
];
export const REF_LEVELS = [
  ['AudioReferenceLevel0dB', '0 dB'],
  ['AudioReferenceLevel6dB', '−6 dB'],
  ['AudioReferenceLevel10dB', '−10 dB'],
  ['AudioReferenceLevel20dB', '−20 dB'],
];
export const TEST_PATTERNS = [
  ['TestPatternBars100', 'Bars 100%'], ['TestPatternBars75', 'Bars 75%'], ['TestPatternRamp', 'Ramp'],
  ['TestPatternMultiBurst', 'Multiburst'], ['TestPatternLineSweep', 'Line sweep'],
  ['TestPatternCheckField', 'Check field'], ['TestPatternFlatField', 'Flat field'],
  ['TestPatternMultiPattern', 'Multi pattern'], ['TestPatternBlack', 'Black'], ['TestPatternWhite', 'White'],
  ['TestPatternBorder', 'Border'], ['TestPatternLinearRamp', 'Linear ramp'],
  ['TestPatternSlantRamp', 'Slant ramp'], ['TestPatternZonePlate', 'Zone plate'],
];
export const DISCOVERY = [
  ['NdiSourceDiscoveryAll', 'All sources'],
  ['NdiSourceDiscoveryNames', 'Names only'],
  ['NdiSourceDiscoveryNone', 'Off'],
];
export const RECEIVE_MODES = [
  ['NdiConfigReceiveModeAuto', 'Automatic'],
  ['NdiConfigReceiveModePreferMultiTcp', 'Prefer multi-TCP'],
  ['NdiConfigReceiveModePreferUdp', 'Prefer UDP'],
  ['NdiConfigReceiveModeRUdp', 'Reliable UDP'],
  ['NdiConfigReceiveSingleTcp', 'Single TCP'],
];
export const STATE_CLASS = {
  StatusStateGood: 'good', StatusStateMaybe: 'maybe', StatusStateBad: 'bad', StatusStateUnknown: 'unknown',
};
export const STATE_TEXT = {
  StatusStateGood: 'Good', StatusStateMaybe: 'Warning', StatusStateBad: 'Bad', StatusStateUnknown: 'Unknown',
};

export function labelOf(table, value) {
  const row = table.find(([v]) => v === value);
  return row ? row[1] : (value || '—');
}

// Names as an operator sorts them: case does not matter and "CAM 2" comes
// before "CAM 10".
const NATURAL = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
export function naturalCompare(a, b) {
  return NATURAL.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);
}

// The status rows of the status record, each with the caption the operator
// reads: the cards' temperature rows name their card, the network rows their
// interface (or their place when the service sent no name).
export function statusRows(s) {
  const rows = [];
  const add = (info, label, kind) => { if (info) rows.push({ info, label, kind }); };
  add(s.cpuUsageSystem, (s.cpuUsageSystem || {}).label || 'System CPU Usage');
  add(s.cpuUsageApplication, (s.cpuUsageApplication || {}).label || 'App CPU Usage');
  add(s.memoryUsage, (s.memoryUsage || {}).label || 'System RAM');
  add(s.cpuTemperature, (s.cpuTemperature || {}).label || 'System CPU Temp');
  (s.videoTemperature || []).forEach((v, i) => add(v, `${(v && v.label) || 'Video Engine Temp'} (card ${i + 1})`));
  (s.networkUsage || []).forEach((n, i) => {
    if (!n) return;
    add(n.rx, (n.rx && n.rx.label) || `Network ${i + 1} receive`, 'network');
    add(n.tx, (n.tx && n.tx.label) || `Network ${i + 1} send`, 'network');
  });
  return rows;
}

// What keeps the overall state from being good, worst first, as short texts.
export function notGood(s) {
  const rank = { StatusStateBad: 0, StatusStateMaybe: 1 };
  return statusRows(s || {})
    .filter((r) => r.info.state in rank)
    .sort((a, b) => rank[a.info.state] - rank[b.info.state])
    .map((r) => (r.info.value ? `${r.label} ${r.info.value}` : r.label));
}
