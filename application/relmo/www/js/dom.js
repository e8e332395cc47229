// DOM helpers. Text from the network (NDI names, device names, messages)
// only ever goes in as text: nothing here parses HTML.
import morphdom from './vendor/morphdom.js';

export function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key === 'dataset') Object.assign(node.dataset, value);
    else if (key.startsWith('on') && typeof value === 'function') on(node, key.slice(2), value);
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

// A handler set through `el` can be swapped for the one of a newer drawing
// of the same element (see `patch`): the element stays, its handler follows
// the records it was drawn from.
export function on(node, type, fn) {
  if (!node.__on) node.__on = {};
  if (!(type in node.__on)) node.addEventListener(type, (e) => { const f = node.__on[type]; if (f) f(e); });
  node.__on[type] = fn;
  return node;
}

// Text set only when it changed: a screen reader hears a live region again
// for every text put into it, the same one too.
export function setText(node, text) {
  if (node && node.textContent !== text) node.textContent = text;
}

// One region reads the toasts, each once as it comes (a log announces what
// is added, not what stays). A message that something failed stays until
// the operator dismisses it; one that something was done goes by itself.
// Returns the message; `instead` is one it replaces, in its place.
export function toast(message, kind = 'error', instead = null) {
  const box = document.getElementById('toasts');
  const item = el('div', { class: `toast ${kind}` }, message);
  if (kind === 'error') {
    item.append(el('button', { type: 'button', class: 'dismiss', 'aria-label': `Dismiss: ${message}`, text: '×',
      onclick: () => item.remove() }));
  } else {
    setTimeout(() => item.remove(), 4000);
  }
  if (instead && instead.parentNode === box) instead.replaceWith(item);
  else box.append(item);
  // Many errors at once (a long outage): the oldest go first.
  const errors = box.querySelectorAll('.toast.error');
  for (let i = 0; i < errors.length - 6; i += 1) errors[i].remove();
  return item;
}

// The value a control showed when the service last took it: a value the
// service (or the page's own check) refuses goes back to it. Kept on the
// element so that a redraw can hand it the newer stored value.
const valueOf = (control) => (control.type === 'checkbox' ? control.checked : control.value);
export function remember(control) {
  if (control) control.__stored = valueOf(control);
  return control;
}
export function restore(control) {
  if (!control || !('__stored' in control)) return;
  if (control.type === 'checkbox') control.checked = control.__stored;
  else control.value = control.__stored;
  control.__browsing = false;
  control.__elsewhere = false;
  keptUnsent(control, false);
}
// The operator has a value in the control the service does not hold yet.
export function edited(control) {
  return '__stored' in control && valueOf(control) !== control.__stored;
}

// What a control's accessible description says beyond its label: that
// its value is not the one the service holds, or that a change was not
// stored. The texts stand outside the regions the pages redraw (hidden:
// a description is read from them all the same), one per control.
let noteCount = 0;
export function describe(control, text) {
  if (!control) return;
  const id = control.__noteId;
  const note = id && document.getElementById(id);
  if (!text) {
    if (note) note.remove();
    if (id) control.removeAttribute('aria-describedby');
    control.__noteId = undefined;
    return;
  }
  let box = document.getElementById('field-notes');
  if (!box) { box = el('div', { id: 'field-notes', hidden: true }); document.body.append(box); }
  const node = note || box.appendChild(el('span', { id: `field-note-${noteCount += 1}` }));
  setText(node, text);
  control.__noteId = node.id;
  control.setAttribute('aria-describedby', node.id);
}

// A value in the control that the service does not hold and that was not
// sent: marked by its outline and said in its description, until it is
// sent or taken back.
function keptUnsent(control, on) {
  control.classList.toggle('unsent', on);
  if (!on) { if (control.__unsentNote) describe(control, ''); control.__unsentNote = false; return; }
  const held = control.__elsewhere ? ` The service holds "${shownValue(control, control.__stored)}", changed elsewhere.` : '';
  describe(control, `Not sent: this value is yours, not stored.${held} Enter stores it, Escape takes the stored one.`);
  control.__unsentNote = true;
}

// A value as the operator reads it: a switch on or off, a choice by its text.
function shownValue(control, value, options = control.options) {
  if (control.type === 'checkbox') return value ? 'on' : 'off';
  const option = options && [...options].find((o) => o.value === value);
  if (option) return option.textContent;
  return value === '' ? 'empty' : String(value);
}
function labelOf(control) {
  return control.getAttribute('aria-label') || (control.closest('label') && control.closest('label').querySelector('span')?.textContent) || 'A setting';
}

// A field the operator is editing keeps what they typed; that the stored
// value changed meanwhile (another window, the API) is said, once per
// value. Leaving the field then sends nothing (see `sends`): only Enter
// stores the operator's value over the newer one, Escape takes that one.
export function changedElsewhere(control, value) {
  control.__elsewhere = true;
  if (control.__toldElsewhere === value) return;
  control.__toldElsewhere = value;
  // The service's value is the stored one from here on (see `patch`).
  control.__stored = value;
  keptUnsent(control, true);
  toast(`${labelOf(control)} was changed elsewhere to "${shownValue(control, value)}" while you edited it: Enter stores yours, Escape takes that one.`, 'info');
}

// A change sent whose answer did not come in time may or may not have been
// stored: the control keeps the value sent until records read after it
// (see `patch`) say which, then shows what the service holds and says so.
// `what` names the setting in the messages, `told` is the message that said
// it was not known to be saved (closed once it is known), `error` the failed
// call, which names the record and what was sent to it.
// Each such change, and each "not stored" that stays said, is also kept
// here, beyond its control: a page left, or a control drawn anew, leaves
// it to the window (`followRecord`), which reads its record for it.
const watched = new Set();
export function unsure(control, what, told, error) {
  if (!control) return;
  const entry = {
    kind: 'unsure', control, what, told, value: valueOf(control), at: Date.now(),
    path: error && error.path, body: error && error.body, shows: showsOf(control),
  };
  control.__unsure = entry;
  control.setAttribute('data-unsure', '');
  watched.add(entry);
}
// How the control shows a value, kept for when it has gone.
function showsOf(control) {
  return { checkbox: control.type === 'checkbox', options: control.options ? [...control.options].map((o) => ({ value: o.value, textContent: o.textContent })) : null };
}
function forget(entry) {
  watched.delete(entry);
  const { control } = entry;
  if (!control) return;
  if (control.__unsure === entry) { control.__unsure = undefined; control.removeAttribute('data-unsure'); }
  if (control.__notStored === entry) control.__notStored = undefined;
}
// A change not known to be saved still waits for the records.
export function changesUnsettled() {
  return [...watched].some((e) => e.kind === 'unsure');
}
// What the window follows for controls no longer drawn: the records to read.
export function followedApart() {
  return [...watched].filter((e) => e.path && !(e.control && e.control.isConnected));
}
// The member a change sent: its one field, however deep ({ audio: { mute } }).
function memberPath(body) {
  const path = [];
  let at = body;
  while (at && typeof at === 'object' && !Array.isArray(at) && Object.keys(at).length === 1) {
    const [key] = Object.keys(at);
    path.push(key);
    at = at[key];
  }
  return path.length ? path : null;
}
// The record's value of that member, as its control holds values.
function controlValue(record, path, shows) {
  let v = record;
  for (const key of path) v = v && typeof v === 'object' ? v[key] : undefined;
  if (shows.checkbox) return !!v;
  if (Array.isArray(v)) return v.join(', ');
  return v === undefined || v === null ? '' : String(v);
}
// The record of a change or a notice whose control has gone, read at
// `askedAt`: the change is settled, the notice follows what it holds.
export function followRecord(entry, record, askedAt) {
  if (!watched.has(entry)) return;
  const path = memberPath(entry.body);
  // Nothing to settle against: what was sent names no one member, or the
  // record has gone (`undefined`).
  if (!path || record === undefined) { forget(entry); return; }
  const stored = controlValue(record, path, entry.shows);
  const shown = shownValue(entry.shows.checkbox ? { type: 'checkbox' } : {}, stored, entry.shows.options);
  if (entry.kind === 'unsure') {
    if (askedAt > entry.at) settleEntry(entry, stored, shown);
  } else {
    followNotice(entry, stored, shown);
  }
}
function settle(control, stored, options) {
  settleEntry(control.__unsure, stored, shownValue(control, stored, options));
}
function settleEntry(entry, stored, shown) {
  const { control, value, what, told } = entry;
  forget(entry);
  if (told) told.remove();
  const here = control && control.isConnected;
  if (stored === value) {
    if (here) describe(control, '');
    toast(`${what}: stored after all, the service holds "${shown}".`, 'info');
    return;
  }
  // Said until the operator dismisses it, and true until then: it follows
  // the next readings of the field (see `followNotice`).
  const notice = { ...entry, kind: 'notStored', held: stored, toast: toast(`${what}: your change was not stored; the service holds "${shown}".`) };
  if (here) {
    describe(control, `Your change was not stored: the service holds "${shown}".`);
    control.__notStored = notice;
  }
  watched.add(notice);
}
// A "not stored" said follows what the service holds: changed elsewhere to
// another value it names that one; to the value the change sent, nothing
// is left unsaid, and it closes. Dismissed, with its control gone, it ends.
function followNotice(notice, stored, shown) {
  const { control } = notice;
  const here = control && control.isConnected && control.__notStored === notice;
  if (!notice.toast.isConnected && !here) { forget(notice); return; }
  if (stored === notice.held) return;
  notice.held = stored;
  if (stored === notice.value) {
    forget(notice);
    notice.toast.remove();
    if (here) describe(control, '');
    return;
  }
  if (notice.toast.isConnected) notice.toast = toast(`${notice.what}: your change was not stored; the service holds "${shown}".`, 'error', notice.toast);
  if (here) describe(control, `Your change was not stored: the service holds "${shown}".`);
}
// A new change of the control: what was said of the last one no longer holds.
function endNotice(control) {
  const notice = control && control.__notStored;
  if (!notice) return;
  forget(notice);
  notice.toast.remove();
}

// Enter and Escape on a text field the page drew: a change that comes
// with Enter is the operator's act; Escape takes the stored value back.
// A field kept unsent after a change elsewhere has reported its value
// already (leaving it), and the browser tells no change for it again:
// Enter sends it from here, and the change the same key may bring is not
// sent twice.
let enterOn = null;
document.addEventListener('keydown', (e) => {
  const node = e.target;
  if (e.key === 'Enter') {
    enterOn = node;
    setTimeout(() => { if (enterOn === node) { enterOn = null; node.__enterSent = undefined; } }, 0);
    const handler = node && node.__on && node.__on.change;
    if (handler && handler.sends && node.__elsewhere) {
      node.__enterSent = node.value;
      handler({ target: node, currentTarget: node, type: 'change' });
    }
  } else if (e.key === 'Escape' && node && node.tagName === 'INPUT' && !(node.__on && node.__on.keydown) && edited(node)) {
    e.preventDefault();
    e.stopPropagation();
    restore(node);
  }
}, true);
// The change handler of a text field: what the operator typed is sent when
// they leave the field or press Enter, except that after the stored value
// changed under their edit only Enter sends it; leaving keeps it, unsent.
export function sends(send) {
  const handler = (e) => {
    const node = e.target;
    if (node.__elsewhere && enterOn !== node) { keptUnsent(node, true); return; }
    if (enterOn === node && node.__enterSent === node.value && e.type === 'change' && e instanceof Event) return;
    node.__elsewhere = false;
    keptUnsent(node, false);
    // The operator's value is the service's already: nothing to store.
    if (!edited(node)) return;
    send(e);
  };
  handler.sends = true;
  return handler;
}

// Keys that move a closed drop-down (or a number field) from value to value:
// Chromium tells each step as a change. Such a change is the operator
// looking, not choosing: it is sent on a deliberate act, Enter, leaving the
// control, or a choice from the opened list (a change with no such key
// before it); Escape takes the stored value back.
const STEP_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End']);
// The handlers read the control from the event: after a redraw they are
// those of the newer drawing, on the element that stayed.
// `leaves(value)` says whether leaving the control may send the value it
// was browsed to (a value that has gone meanwhile is not the operator's
// pick: leaving takes the stored one back).
export function deliberate(control, send, leaves = () => true) {
  const commit = (node) => {
    node.__browsing = false;
    node.__elsewhere = false;
    keptUnsent(node, false);
    if (!edited(node) || node.__sent === valueOf(node)) return;
    node.__sent = valueOf(node);
    Promise.resolve(send(node.value, node)).finally(() => { node.__sent = undefined; });
  };
  on(control, 'keydown', (e) => {
    const node = e.currentTarget;
    const typeAhead = node.tagName === 'SELECT' && e.key.length === 1 && e.key !== ' ' && !e.ctrlKey && !e.metaKey && !e.altKey;
    if ((STEP_KEYS.has(e.key) && !e.altKey) || typeAhead) node.__browsing = true;
    else if (e.key === 'Enter' && (node.__browsing || edited(node))) { e.preventDefault(); commit(node); }
    else if (e.key === 'Escape' && edited(node)) { e.preventDefault(); e.stopPropagation(); restore(node); }
  });
  on(control, 'mousedown', (e) => { e.currentTarget.__browsing = false; });
  on(control, 'change', (e) => {
    const node = e.currentTarget;
    if (node.__browsing) { keptUnsent(node, edited(node)); return; }
    commit(node);
  });
  on(control, 'blur', (e) => {
    const node = e.currentTarget;
    // A redraw that moves the control takes focus for a moment: not the operator leaving.
    if (patching) return;
    if (node.__browsing && edited(node)) {
      if (leaves(node.value)) commit(node); else restore(node);
    }
    node.__browsing = false;
  });
  return control;
}

export function select(options, value, onChange, label, leaves) {
  const node = el('select', { 'aria-label': label },
    // As an attribute: the redraw reads which option is chosen from it.
    options.map(([v, text]) => el('option', { value: v, text, selected: v === value ? 'selected' : false })));
  return deliberate(remember(node), onChange, leaves);
}

// The options of a drop-down set in place, in the order given: those that
// stay keep their element (an open list, the operator's place in it and the
// chosen entry stay), new ones come in at their place, the rest go. The
// value shown does not change.
export function setOptions(node, options) {
  const value = node.value;
  const have = new Map([...node.options].map((o) => [o.value, o]));
  const wanted = new Set(options.map(([v]) => v));
  for (const [v, o] of have) if (!wanted.has(v) && v !== value) o.remove();
  let at = 0;
  for (const [v, text] of options) {
    let o = have.get(v);
    if (!o) o = el('option', { value: v, text });
    else if (o.textContent !== text) o.textContent = text;
    if (node.options[at] !== o) node.insertBefore(o, node.options[at] || null);
    at += 1;
  }
  node.value = value;
}

// Redraws `box` so that it holds `children`, element by element: what did
// not change stays as it is, with the operator's focus, selection, open
// panels and scroll position; elements keyed alike (`data-key`) are kept and
// moved. A control the operator is editing keeps its value (the newer
// stored one is said, once, through `onChangedElsewhere`), a change on its
// way keeps its pending mark, and a region a poll draws (`data-poll`) is
// left to it while its tile stays of one kind (`data-kind`). Where an
// element must go, focus moves to the element drawn in its place.
// `askedAt` is when the records drawn were asked for: a change not known to
// be saved is settled by records asked for after its answer failed to come.
let patching = false;
export function patch(box, children, { onChangedElsewhere, askedAt = 0 } = {}) {
  const active = document.activeElement;
  patching = true;
  try {
    keepPlace(() => morph(box, children, active, onChangedElsewhere, askedAt), { orOffset: true });
  } finally {
    patching = false;
  }
}

// The operator's place: the control the focus is on stays where it stands
// in the window while `change` redraws what is around it (a status line
// above it that wraps anew, a warning that comes or goes, a note that is no
// longer true). The browser's own scroll anchoring keeps an element near the
// top of the window instead, so a change between that one and the control
// still moves the control. Without a control in view the page keeps its
// scroll offset (`orOffset`) or leaves it to the browser.
let keeping = false;
export function keepPlace(change, { orOffset = false } = {}) {
  if (keeping) return change();
  const anchor = inView(document.activeElement);
  const before = anchor ? anchor.getBoundingClientRect().top : 0;
  const scrollY = window.scrollY;
  keeping = true;
  try {
    return change();
  } finally {
    keeping = false;
    // The control itself, or the one drawn in its place.
    const now = anchor && document.activeElement !== document.body ? document.activeElement : null;
    if (now && now.isConnected) {
      const moved = Math.round(now.getBoundingClientRect().top - before);
      if (moved !== 0) window.scrollBy({ top: moved, behavior: 'instant' });
    } else if (orOffset && window.scrollY !== scrollY) {
      window.scrollTo({ top: scrollY, behavior: 'instant' });
    }
  }
}
function inView(node) {
  if (!node || node === document.body || node === document.documentElement || !node.isConnected) return null;
  const r = node.getBoundingClientRect();
  return (r.width || r.height) && r.bottom > 0 && r.top < window.innerHeight ? node : null;
}

function morph(box, children, active, onChangedElsewhere, askedAt) {
  const focusKey = box.contains(active) ? placeOf(active) : null;
  const next = document.createElement(box.tagName);
  for (const child of [].concat(children).flat()) if (child) next.append(child);
  morphdom(box, next, {
    childrenOnly: true,
    getNodeKey: (node) => (node.nodeType === 1 ? node.getAttribute('data-key') || node.id || undefined : undefined),
    onBeforeElUpdated: (from, to) => {
      // Its kind as it was before this redraw: the attributes of an element
      // are updated before its children are.
      if (from.hasAttribute('data-kind')) from.__kindBefore = from.dataset.kind;
      if (to.hasAttribute('data-poll')) {
        const a = from.closest('[data-kind]');
        const b = to.closest('[data-kind]');
        if (a && b && (a.__kindBefore ?? a.dataset.kind) === b.dataset.kind) return false;
      }
      if (from.__on || to.__on) for (const [type, fn] of Object.entries(to.__on || {})) on(from, type, fn);
      if (from.__on) for (const type of Object.keys(from.__on)) if (!to.__on || !(type in to.__on)) from.__on[type] = null;
      if (from.tagName === 'DETAILS') to.open = from.open;
      for (const keep of ['pending', 'unsent']) if (from.classList.contains(keep)) to.classList.add(keep);
      for (const attr of ['data-pending', 'aria-busy']) if (from.hasAttribute(attr)) to.setAttribute(attr, from.getAttribute(attr));
      if (to.dataset.keep && from.dataset.kind === to.dataset.kind) {
        for (const token of to.dataset.keep.split(' ')) {
          if (token.startsWith('data-')) { if (from.hasAttribute(token)) to.setAttribute(token, from.getAttribute(token)); }
          else to.classList.toggle(token, from.classList.contains(token));
        }
      }
      if ('__stored' in to && /^(INPUT|SELECT|TEXTAREA)$/.test(from.tagName)) {
        const busy = from.closest('.pending') || from.__sent !== undefined;
        // A change not known to be saved: the records say whether it was
        // (the control then shows what the service holds), unless the
        // operator has changed the control again since.
        let settled = false;
        if (from.__unsure && !busy) {
          if (valueOf(from) !== from.__unsure.value) forget(from.__unsure);
          else if (askedAt > from.__unsure.at) { settle(from, to.__stored, to.options); settled = true; }
        } else if (from.__notStored && !busy && !edited(from) && !from.__browsing) {
          // The field's "not stored" follows this reading.
          followNotice(from.__notStored, to.__stored, shownValue(from, to.__stored, to.options));
        }
        // An edit the operator has not sent (or not applied) stays until
        // it is sent or they take the stored value back, focus or not.
        if (!settled && (edited(from) || busy || from.__browsing)) {
          // The operator's value stays in the control; the service's new
          // one becomes the one Escape and a refusal go back to.
          if (from.__stored !== to.__stored && !busy && valueOf(from) !== to.__stored && onChangedElsewhere) onChangedElsewhere(from, to.__stored);
          if (from.type === 'checkbox') to.checked = from.checked; else if (from.tagName !== 'SELECT' || [...to.options].some((o) => o.value === from.value)) to.value = from.value;
          for (const o of to.options || []) o.toggleAttribute('selected', o.value === from.value);
        }
        from.__stored = to.__stored;
      }
      // What the control's description says, and a change still unsettled.
      for (const attr of ['aria-describedby', 'data-unsure']) if (from.hasAttribute(attr)) to.setAttribute(attr, from.getAttribute(attr));
      return true;
    },
  });
  // An element moved within the page loses focus as it moves; one that went
  // hands it to the element drawn in its place.
  // A control made inert (a bank turned 4K under its open Settings) loses
  // focus too: it goes to the nearest control still in reach.
  if (focusKey && (document.activeElement !== active || active.closest('[inert]'))) {
    const target = document.contains(active) && !active.closest('[inert]') ? active : findPlace(box, focusKey);
    if (target) target.focus({ preventScroll: true });
  }
}

// Where a control is: its own name and those of the keyed elements around it.
function placeOf(node) {
  const path = [];
  for (let n = node; n && n.nodeType === 1; n = n.parentElement) {
    const key = n.getAttribute('data-key') || n.id;
    if (key) path.push(key);
  }
  return { name: node.getAttribute('aria-label') || node.getAttribute('name') || node.textContent.trim(), path, tag: node.tagName };
}
function findPlace(box, place) {
  // The same control drawn anew, else the nearest keyed element still there
  // and its first control.
  const focusable = 'a[href], button, input, select, textarea, summary, [tabindex]';
  for (let i = 0; i < place.path.length; i += 1) {
    const key = place.path[i];
    const holder = [...box.querySelectorAll('[data-key], [id]')].find((n) => (n.getAttribute('data-key') || n.id) === key);
    if (!holder) continue;
    const all = [...holder.querySelectorAll(focusable)].filter((n) => !n.closest('[inert]') && !n.disabled);
    if (holder.matches(focusable)) all.unshift(holder);
    const found = all.find((n) => placeOf(n).name === place.name) || all.find((n) => n.tagName === place.tag) || all[0];
    // Nothing in reach here: the next keyed element out.
    if (found) return found;
  }
  return null;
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
  // A new change: what was said of the last one no longer holds.
  describe(control, '');
  endNotice(control);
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

// A page's parts drawn at once when its first answers are in (or `ms`
// later, whichever comes first), below what stands on it already: nothing
// drawn moves as the rows come, a single "Loading…" line stands meanwhile.
export async function drawnWhenReady(root, nodes, ready, ms = 3000) {
  const wait = el('p', { class: 'hint loading', text: 'Loading…' });
  root.append(wait);
  let timer;
  await Promise.race([Promise.resolve(ready).catch(() => {}), new Promise((r) => { timer = setTimeout(r, ms); })]);
  clearTimeout(timer);
  wait.replaceWith(...nodes);
  return ready;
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

  // Back, it returns once the page has drawn from the records.
  reachability(up) {
    if (this.stopped) return undefined;
    if (up) return this.refresh();
    this.showUnreachable();
    return undefined;
  }
}
