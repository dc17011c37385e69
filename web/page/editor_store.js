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

export class DrawingStore {
    constructor(storage, pieces, boardSize) {
        this.storage = storage;
        this.boardSize = boardSize;
        this.characters = pieces.map((piece) => piece.character);
        this.codes = new Map(pieces.map((piece) => [piece.character, piece.code]));
        this.data = {current: null, kept: {}, editing: false};
        try {
            const saved = JSON.parse(storage?.getItem(storageKey) ?? 'null');
            if (saved && typeof saved.kept === 'object' && saved.kept) {
                this.data = {...this.data, ...saved};
            }
        } catch {
            // Refused or damaged: start afresh.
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
        const width = rows[0].length;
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
        this.data.current = {name, rows: this.encode(drawing)};
        this.save();
    }

    current() { return this.data.current; }

    keep(name, drawing) {
        this.data.kept[name] = this.encode(drawing);
        this.save();
    }

    forget(name) {
        delete this.data.kept[name];
        this.save();
    }

    keptNames() { return Object.keys(this.data.kept).sort(); }

    kept(name) { return this.data.kept[name]; }

    setEditing(editing) {
        this.data.editing = editing;
        this.save();
    }

    editing() { return this.data.editing === true; }

    save() {
        try {
            this.storage?.setItem(storageKey, JSON.stringify(this.data));
            return true;
        } catch {
            return false;
        }
    }
}
