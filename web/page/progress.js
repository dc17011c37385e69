// Progress kept in the browser's local storage: each puzzle's fewest moves
// once solved, each puzzle's last position, and the puzzle last shown.
//
// The page plays on whatever the storage does: refused or full storage
// leaves progress in this page only (and the page says so), a damaged
// record is set aside under a key of its own, and another tab's progress
// is merged in, both when it writes and before this tab writes.

import {historyCapacity, isMoveText} from './move_text.js';

export const storageKey = 'kelvarin-progress';
export const damagedKeyPrefix = 'kelvarin-progress-damaged-';
const version = 2;

export function puzzleId(source) {
    return source.kind === 'builtin' ? `builtin:${source.number}` : `${source.kind}:${source.name}`;
}

export function bytesToText(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return text;
}

export function textToBytes(text) {
    return Uint8Array.from(text, (character) => character.charCodeAt(0) & 0xff);
}

const emptyData = () => ({version, solved: {}, positions: {}, current: null});
const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);
const isCount = (value) => Number.isInteger(value) && value >= 0 && value <= historyCapacity;
const isId = (value) => typeof value === 'string' && /^(builtin|collection|file):./.test(value);

function validPosition(position) {
    if (!isRecord(position)) return false;
    const {history, position: applied, text, at} = position;
    return typeof history === 'string' && history.length <= historyCapacity &&
        isMoveText(history) && isCount(applied) && applied <= history.length &&
        (text === undefined || typeof text === 'string') &&
        (at === undefined || Number.isFinite(at));
}

// The first form of the record: the solved puzzles and the last position.
function fromFirstForm(saved, data) {
    const {last} = saved;
    if (!isRecord(last) || !isRecord(last.source)) return last == null;
    const id = puzzleId(last.source);
    const position = {history: last.history, position: last.position, at: 0};
    if (last.text !== undefined) position.text = last.text;
    if (!isId(id) || !validPosition(position)) return false;
    data.positions[id] = position;
    data.current = id;
    return true;
}

// What can be trusted of a saved record: {data, whole}, whole false when
// some of it was damaged and left out. Null when it is not a record.
export function readRecord(text) {
    let saved;
    try {
        saved = JSON.parse(text);
    } catch {
        return null;
    }
    if (!isRecord(saved) || !isRecord(saved.solved)) return null;
    const data = emptyData();
    let whole = true;
    for (const [id, entry] of Object.entries(saved.solved)) {
        if (isId(id) && isRecord(entry) && isCount(entry.moves))
            data.solved[id] = {moves: entry.moves};
        else
            whole = false;
    }
    if (saved.version === undefined) {
        whole = fromFirstForm(saved, data) && whole;
    } else {
        if (saved.version !== version || !isRecord(saved.positions)) return null;
        for (const [id, position] of Object.entries(saved.positions)) {
            if (isId(id) && validPosition(position))
                data.positions[id] = position;
            else
                whole = false;
        }
        if (isId(saved.current))
            data.current = saved.current;
        else if (saved.current !== null)
            whole = false;
    }
    return {data, whole};
}

// Into data, what other holds that data lacks: solved puzzles united with
// the fewer moves kept, and the later of two positions of a puzzle.
function merge(data, other) {
    let changed = false;
    for (const [id, entry] of Object.entries(other.solved)) {
        if (data.solved[id] !== undefined && data.solved[id].moves <= entry.moves) continue;
        data.solved[id] = entry;
        changed = true;
    }
    for (const [id, position] of Object.entries(other.positions)) {
        if (data.positions[id] !== undefined && (data.positions[id].at ?? 0) >= (position.at ?? 0))
            continue;
        data.positions[id] = position;
        changed = true;
    }
    return changed;
}

// The page's local storage, or null where the browser refuses it (reading
// the property itself throws then).
function siteStorage() {
    try {
        const storage = globalThis.localStorage;
        storage.getItem(storageKey);
        return storage;
    } catch {
        return null;
    }
}

export class Progress {
    constructor(storage = siteStorage()) {
        this.storage = storage;
        this.data = emptyData();
        // Why progress is not kept ('refused', 'full'), or only in part
        // ('trimmed'), or null.
        this.problem = storage ? null : 'refused';
        // The key a damaged record was set aside under, for the notice.
        this.setAside = null;
        this.listeners = [];
        const saved = this.read();
        if (saved) this.data = saved;
        this.data.current = saved?.current ?? null;
        if (storage) {
            addEventListener('storage', (event) => {
                if (event.storageArea === storage && event.key === storageKey) this.otherTab();
            });
        }
    }

    // Calls listener() when progress changes outside this page's own
    // calls: from another tab, or an import.
    onChange(listener) { this.listeners.push(listener); }

    best(id) { return this.data.solved[id]?.moves; }

    solvedIds() { return Object.keys(this.data.solved); }

    // True when the record improved.
    recordSolved(id, moves) {
        const best = this.best(id);
        if (best !== undefined && best <= moves) return false;
        this.data.solved[id] = {moves};
        this.save();
        return true;
    }

    // The puzzle's recorded moves, how many of them are applied and, for a
    // file, its text; kept in the page at once and written by save().
    notePosition(id, {history, position, text}) {
        const entry = {history, position, at: Date.now()};
        if (text !== undefined) entry.text = text;
        this.data.positions[id] = entry;
        this.data.current = id;
    }

    position(id) { return this.data.positions[id] ?? null; }

    current() { return this.data.current; }

    // Reads the stored record; a damaged one is set aside, once.
    read() {
        let text;
        try {
            text = this.storage?.getItem(storageKey);
        } catch {
            this.problem = 'refused';
            return null;
        }
        if (text === null || text === undefined) return null;
        const record = readRecord(text);
        if (record?.whole) return record.data;
        this.setAside ??= `${damagedKeyPrefix}${new Date().toISOString()}`;
        try {
            this.storage.setItem(this.setAside, text);
        } catch {
            // Kept in the notice's key name only; the record is replaced.
        }
        return record?.data ?? null;
    }

    // Writes the record, with what another tab wrote since merged in first.
    save() {
        if (!this.storage) return;
        const stored = this.read();
        if (stored) merge(this.data, stored);
        this.problem = this.write();
        this.tell();
    }

    // Writes the record; where it does not fit, the same with the latest
    // positions only, fewer each time, the solved puzzles always. The
    // problem met, or null.
    write() {
        const latest =
            Object.entries(this.data.positions).sort(([, a], [, b]) => (b.at ?? 0) - (a.at ?? 0));
        for (let kept = latest.length;; kept = Math.floor(kept / 2)) {
            const record = {...this.data, positions: Object.fromEntries(latest.slice(0, kept))};
            try {
                this.storage.setItem(storageKey, JSON.stringify(record));
                return kept < latest.length ? 'trimmed' : null;
            } catch (error) {
                if (error?.name === 'SecurityError') return 'refused';
                if (kept === 0) return 'full';
            }
        }
    }

    // Another tab wrote: what it holds is taken in, and written back with
    // what this tab holds that it lacks (two tabs writing at once each
    // write their own), until both hold the same.
    otherTab() {
        const stored = this.read();
        if (!stored) return;
        if (merge(this.data, stored)) this.tell(true);
        if (merge(stored, this.data)) this.save();
    }

    tell(changed = false) {
        for (const listener of this.listeners) listener({changed});
    }

    // The whole record as a file's text, for the player to keep.
    exportText() { return `${JSON.stringify(this.data, null, 1)}\n`; }

    // Merges an exported record in; false when the text is not one.
    importText(text) {
        const record = readRecord(text);
        if (!record) return false;
        merge(this.data, record.data);
        this.save();
        this.tell(true);
        return true;
    }
}
