// The editor's drawing: the squares of a rectangle on the game's 50 x 50
// board, row-major with a stride of 50, and the edits made to it, which
// Undo and Redo take back and make again.

export const boardSize = 50;
// Enough to undo a long session; each step keeps a copy of the board.
const undoDepth = 1000;

const sides = ['top', 'bottom', 'left', 'right'];

export class Drawing {
    // codes: {wall, floor, player}, the cell codes the drawing is made of.
    constructor(codes, {minSide = 1, maxSide = boardSize} = {}) {
        this.codes = codes;
        this.minSide = minSide;
        this.maxSide = maxSide;
        this.width = 0;
        this.height = 0;
        this.squares = new Uint8Array(boardSize * boardSize).fill(codes.floor);
        this.undoList = [];
        this.redoList = [];
        this.editOpen = false;
        this.editChanged = false;
    }

    index(row, col) { return row * boardSize + col; }

    inside(row, col) { return row >= 0 && col >= 0 && row < this.height && col < this.width; }

    at(row, col) { return this.squares[this.index(row, col)]; }

    // A room closed by walls, all floor inside.
    static roomSquares(codes, width, height) {
        const squares = new Uint8Array(boardSize * boardSize).fill(codes.floor);
        for (let row = 0; row < height; row++) {
            for (let col = 0; col < width; col++) {
                const border = row === 0 || col === 0 || row === height - 1 || col === width - 1;
                squares[row * boardSize + col] = border ? codes.wall : codes.floor;
            }
        }
        return squares;
    }

    // Replaces the whole drawing, as one edit.
    load(squares, width, height) {
        this.edit(() => {
            this.squares.set(squares);
            this.width = width;
            this.height = height;
            this.clearOutside();
            return true;
        });
    }

    // Puts a piece on a square. There is one player: placing the player
    // takes it off the square it stood on. True when the drawing changed.
    place(row, col, code) {
        if (!this.inside(row, col) || this.at(row, col) === code) return false;
        return this.edit(() => {
            if (code === this.codes.player) this.removePlayer();
            this.squares[this.index(row, col)] = code;
            return true;
        });
    }

    removePlayer() {
        for (let row = 0; row < this.height; row++) {
            for (let col = 0; col < this.width; col++) {
                if (this.at(row, col) === this.codes.player)
                    this.squares[this.index(row, col)] = this.codes.floor;
            }
        }
    }

    // Adds (delta 1) or removes (delta -1) a row or column at a side; new
    // squares are wall, so that a closed room stays closed.
    resize(side, delta) {
        if (!sides.includes(side) || Math.abs(delta) !== 1) return false;
        const across = side === 'top' || side === 'bottom';
        const length = (across ? this.height : this.width) + delta;
        if (length < this.minSide || length > this.maxSide) return false;
        return this.edit(() => {
            const old = this.squares.slice();
            const oldWidth = this.width;
            const oldHeight = this.height;
            if (across)
                this.height = length;
            else
                this.width = length;
            const rowShift = side === 'top' ? delta : 0;
            const colShift = side === 'left' ? delta : 0;
            for (let row = 0; row < this.height; row++) {
                for (let col = 0; col < this.width; col++) {
                    const fromRow = row - rowShift;
                    const fromCol = col - colShift;
                    const kept =
                        fromRow >= 0 && fromCol >= 0 && fromRow < oldHeight && fromCol < oldWidth;
                    this.squares[this.index(row, col)] =
                        kept ? old[fromRow * boardSize + fromCol] : this.codes.wall;
                }
            }
            this.clearOutside();
            return true;
        });
    }

    clearOutside() {
        for (let row = 0; row < boardSize; row++) {
            for (let col = 0; col < boardSize; col++) {
                if (!this.inside(row, col)) this.squares[this.index(row, col)] = this.codes.floor;
            }
        }
    }

    // A run of changes that Undo takes back at once: a stroke of paint.
    begin() {
        if (this.editOpen) return;
        this.editOpen = true;
        this.editChanged = false;
        this.undoList.push(this.snapshot());
    }

    end() {
        if (!this.editOpen) return;
        this.editOpen = false;
        if (!this.editChanged) this.undoList.pop();
    }

    edit(change) {
        const single = !this.editOpen;
        if (single) this.begin();
        const changed = change();
        if (changed) {
            this.editChanged = true;
            this.redoList = [];
            if (this.undoList.length > undoDepth) this.undoList.shift();
        }
        if (single) this.end();
        return changed;
    }

    snapshot() { return {squares: this.squares.slice(), width: this.width, height: this.height}; }

    restore({squares, width, height}) {
        this.squares.set(squares);
        this.width = width;
        this.height = height;
    }

    forgetEdits() {
        this.undoList = [];
        this.redoList = [];
    }

    canUndo() { return this.undoList.length > 0 && !this.editOpen; }
    canRedo() { return this.redoList.length > 0 && !this.editOpen; }

    undo() {
        if (!this.canUndo()) return false;
        this.redoList.push(this.snapshot());
        this.restore(this.undoList.pop());
        return true;
    }

    redo() {
        if (!this.canRedo()) return false;
        this.undoList.push(this.snapshot());
        this.restore(this.redoList.pop());
        return true;
    }
}
