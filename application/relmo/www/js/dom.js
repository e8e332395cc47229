// DOM helpers. Text from the network (NDI names, device names, messages)
// only ever goes in as text: nothing here parses HTML.

export function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key === 'dataset') Object.assign(node.dataset, value);
    else if (key.startsWith('on') && typeof value === 'function') node.addEventListener(key.slice(2), value);
    else if (key in node && typeof value !== 'string') node[key] = value;
    else node.setAttribute(key, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

export function clear(node) {
  while (node.firstChild) node.removeChild(node.firstChild);
  return node;
}

export function toast(message, kind = 'error') {
  const box = document.getElementById('toasts');
  const item = el('div', { class: `toast ${kind}`, role: kind === 'error' ? 'alert' : 'status', text: message });
  box.append(item);
  setTimeout(() => item.remove(), kind === 'error' ? 8000 : 4000);
}

export function select(options, value, onChange, label) {
  const node = el('select', { 'aria-label': label, onchange: (e) => onChange(e.target.value, e.target) },
    options.map(([v, text]) => el('option', { value: v, text, selected: v === value })));
  return remember(node);
}

// The value a control showed when the service last took it: a value the
// service (or the page's own check) refuses goes back to it.
const stored = new WeakMap();
export function remember(control) {
  if (control) stored.set(control, control.type === 'checkbox' ? control.checked : control.value);
  return control;
}
export function restore(control) {
  if (!control || !stored.has(control)) return;
  if (control.type === 'checkbox') control.checked = stored.get(control);
  else control.value = stored.get(control);
}

// A change on its way: its control (and the field or switch around it)
// reads as pending until the service has answered. Returns the promise.
export function pending(control, promise) {
  if (!control) return promise;
  const box = control.closest('.field, .check, .switch') || control;
  const count = Number(box.dataset.pending || 0) + 1;
  box.dataset.pending = String(count);
  box.classList.add('pending');
  control.setAttribute('aria-busy', 'true');
  const done = () => {
    const left = Number(box.dataset.pending || 1) - 1;
    if (left > 0) { box.dataset.pending = String(left); return; }
    delete box.dataset.pending;
    box.classList.remove('pending');
    control.removeAttribute('aria-busy');
  };
  promise.then(done, done);
  return promise;
}

// A table row that waits for its data.
export function loadingRow(columns) {
  return el('tr', { class: 'loading-row' }, el('td', { colspan: String(columns), class: 'hint loading', text: 'Loading…' }));
}

export function field(label, control) {
  return el('label', { class: 'field' }, el('span', { text: label }), control);
}

export function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = el('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// A page that polls the service. stop() ends its timers for good;
// reachability(up) is told when the service goes away or comes back: back,
// the page asks again at once (refresh), away, it shows that nothing it
// says now is known (showUnreachable).
export class PollingPage {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.timers = [];
    this.stopped = false;
  }

  stop() {
    this.timers.forEach(clearInterval);
    this.timers = [];
    this.stopped = true;
  }

  reachability(up) {
    if (this.stopped) return;
    if (up) this.refresh();
    else this.showUnreachable();
  }
}
