// The drawings kept in the browser's local storage: the one being drawn,
// so that it comes back with the page, and those kept under a name. A
// drawing is kept square by square in the pieces' characters, so that one
// the game would not read yet (no player) is kept too. Storage that is
// refused or full leaves the editor working; a damaged record is ignored.

const storageKey = 'kelvarin-drawings';

// Whether the page was left in the editor, without the rest of the record.
export function wasEditing() {
    try {
        return JSON.parse(localStorage.getItem(storageKey) ?? 'null')?.editing === true;
    } catch {
        return false;
    }
}

const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

export class DrawingStore {
    constructor(storage, pieces, boardSize) {
        this.storage = storage;
        this.boardSize = boardSize;
        this.characters = pieces.map((piece) => piece.character);
        this.codes = new Map(pieces.map((piece) => [piece.character, piece.code]));
        // What this page knows, should the storage refuse it.
        this.data = {current: null, kept: {}, editing: false};
        this.data = this.read();
    }

    // The record as another tab may have left it: each change is made to
    // the stored record as it stands, so that no tab undoes another's.
    read() {
        try {
            const saved = JSON.parse(this.storage?.getItem(storageKey) ?? 'null');
            if (isRecord(saved) && isRecord(saved.kept)) return {...this.data, ...saved};
        } catch {
            // Refused or damaged: this page's own record serves.
        }
        return this.data;
    }

    update(change) {
        const data = this.read();
        change(data);
        this.data = data;
        try {
            this.storage?.setItem(storageKey, JSON.stringify(data));
            return true;
        } catch {
            return false;
        }
    }

    encode(drawing) {
        const rows = [];
        for (let row = 0; row < drawing.height; row++) {
            let line = '';
            for (let col = 0; col < drawing.width; col++) {
                line += this.characters[drawing.at(row, col)];
            }
            rows.push(line);
        }
        return rows;
    }

    // The squares of a kept drawing, or null for a damaged one.
    decode(rows, floor) {
        if (!Array.isArray(rows) || rows.length < 1 || rows.length > this.boardSize) return null;
        const width = typeof rows[0] === 'string' ? rows[0].length : 0;
        if (width < 1 || width > this.boardSize) return null;
        const squares = new Uint8Array(this.boardSize * this.boardSize).fill(floor);
        for (let row = 0; row < rows.length; row++) {
            if (typeof rows[row] !== 'string' || rows[row].length !== width) return null;
            for (let col = 0; col < width; col++) {
                const code = this.codes.get(rows[row][col]);
                if (code === undefined) return null;
                squares[row * this.boardSize + col] = code;
            }
        }
        return {squares, width, height: rows.length};
    }

    keepCurrent(name, drawing) {
        const rows = this.encode(drawing);
        return this.update((data) => {
            data.current = {name, rows};
        });
    }

    current() {
        const current = this.read().current;
        return isRecord(current) && typeof current.name === 'string' ? current : null;
    }

    keep(name, drawing) {
        const rows = this.encode(drawing);
        return this.update((data) => {
            // Defined, not assigned, so that any name is a name.
            Object.defineProperty(
                data.kept, name,
                {value: rows, enumerable: true, writable: true, configurable: true});
        });
    }

    forget(name) {
        return this.update((data) => {
            delete data.kept[name];
        });
    }

    keptNames() { return Object.keys(this.read().kept).sort(); }

    kept(name) {
        const {kept} = this.read();
        return Object.hasOwn(kept, name) ? kept[name] : undefined;
    }

    setEditing(editing) {
        return this.update((data) => {
            data.editing = editing;
        });
    }

    // Calls changed() when another tab changes the record.
    watch(changed) {
        addEventListener('storage', (event) => {
            if (event.key === storageKey || event.key === null) changed();
        });
    }
}
