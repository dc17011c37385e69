// Progress kept in the browser's local storage: the puzzles solved, each
// with its fewest moves, and the last puzzle and position, so that they
// come back with the page.

const storageKey = 'kelvarin-progress';

function bytesToText(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return text;
}

function textToBytes(text) { return Uint8Array.from(text, (character) => character.charCodeAt(0)); }

export function puzzleId(source) {
    return source.kind === 'builtin' ? `builtin:${source.number}` : `${source.kind}:${source.name}`;
}

export class Progress {
    constructor(storage) {
        this.storage = storage;
        this.data = {solved: {}, last: null};
        try {
            const saved = JSON.parse(storage?.getItem(storageKey) ?? 'null');
            if (saved && typeof saved.solved === 'object') this.data = saved;
        } catch {
            // A damaged record starts afresh.
        }
    }

    best(id) { return this.data.solved[id]?.moves; }

    // True when the record improved.
    recordSolved(id, moves) {
        const best = this.best(id);
        if (best !== undefined && best <= moves) return false;
        this.data.solved[id] = {moves};
        this.save();
        return true;
    }

    // The puzzle's source with a file's bytes, its recorded moves and how
    // many of them are applied.
    rememberPosition({source, bytes, history, position}) {
        const last = {source, history, position};
        if (bytes) last.text = bytesToText(bytes);
        this.data.last = last;
        this.save();
    }

    lastPosition() {
        const last = this.data.last;
        if (!last) return null;
        return {...last, bytes: last.text === undefined ? undefined : textToBytes(last.text)};
    }

    save() {
        try {
            this.storage?.setItem(storageKey, JSON.stringify(this.data));
        } catch {
            // Storage full or refused: the game goes on without it.
        }
    }
}
