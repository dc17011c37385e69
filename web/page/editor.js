// The puzzle editor: a drawing made with the palette, the facts of the
// puzzle the game reads from it shown after every change, its solvability
// decided by the solver, test play in the ordinary game, and saving.
import {EditorBoard} from './editor_board.js';
import {FactsView} from './editor_facts.js';
import {editorMarkup} from './editor_markup.js';
import {boardSize, Drawing} from './editor_model.js';
import {editorPieces, pieceCodes} from './editor_pieces.js';
import {Prover, ratingWorker, solverWorker, stopText} from './editor_prover.js';
import {DrawingStore} from './editor_store.js';
import {linkUrl} from './links.js';

// Long enough that a run of keys or a stroke is one search.
const proofDelay = 100;
const keepDelay = 300;

function pageStorage() {
    try {
        return globalThis.localStorage;
    } catch {
        return null;
    }
}

// A name that serves as a file name and as the game's path.
function fileStem(text) {
    const stem = text.trim().replace(/\.kvn$/i, '').replace(/[/\\\0]/g, '-').slice(0, 60);
    return stem || 'drawing';
}

export class Editor {
    // kelvarin is the game's module, drawings the editor's; modes:
    // {play({testing}), edit()}; playDrawing(name, bytes) sets a file's
    // text up in the game from its start, false if it cannot.
    constructor({kelvarin, drawings, game, root, playDrawing, modes}) {
        this.kelvarin = kelvarin;
        this.drawings = drawings;
        this.game = game;
        this.playDrawing = playDrawing;
        this.modes = modes;
        this.root = root;
        root.innerHTML = editorMarkup;
        this.element = (selector) => root.querySelector(selector);

        this.pieces = editorPieces(drawings);
        this.codes = pieceCodes(this.pieces);
        this.chosen = this.codes.wall;
        this.picture = new drawings.WebDrawing();
        this.drawing =
            new Drawing(this.codes, {minSide: drawings.DRAWING_MIN_SIDE, maxSide: boardSize});
        this.store = new DrawingStore(pageStorage(), this.pieces, boardSize);
        this.facts = null;
        this.factsView = new FactsView(this.element('#editor-facts'));
        this.prover = new Prover((answer) => this.proofAnswered(answer), solverWorker);
        // Started on the first drawing proven solvable.
        this.rater = null;
        this.provenPosition = null;
        this.proofTimer = 0;
        this.keepTimer = 0;

        this.board = new EditorBoard({
            area: this.element('.editor-area'),
            canvas: this.element('#editor-board'),
            cursor: this.element('.editor-cursor'),
            picture: this.picture,
            actions: {
                begin: () => this.drawing.begin(),
                end: () => {
                    this.drawing.end();
                    this.changed();
                },
                place: (row, col) => this.placeAt(row, col),
                clear: (row, col) =>
                    this.change(() => this.drawing.place(row, col, this.codes.floor)),
                paints: () => this.chosen === this.codes.wall || this.chosen === this.codes.floor,
            },
        });
        this.buildPalette();
        this.wireButtons();
        this.startDrawing();
        this.store.watch(() => this.showKept());
    }

    startDrawing() {
        const saved = this.store.current();
        const kept = saved && this.store.decode(saved.rows, this.codes.floor);
        if (kept) {
            this.element('#editor-name').value = saved.name;
            this.drawing.load(kept.squares, kept.width, kept.height);
        } else {
            this.newRoom(7, 7);
        }
        // The drawing the editor starts with is no edit.
        this.drawing.forgetEdits();
        this.changed();
        this.showKept();
    }

    // --- The palette ---------------------------------------------------

    buildPalette() {
        const palette = this.element('.editor-palette');
        const tile = this.kelvarin.TILE_SIZE;
        const tiles = this.paletteTiles();
        for (const piece of this.pieces) {
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.piece = piece.code;
            button.title = `${piece.name} (key ${piece.key === ' ' ? 'Space' : piece.key})`;
            button.setAttribute('aria-label', piece.name);
            button.setAttribute('aria-keyshortcuts', piece.key);
            const icon = document.createElement('canvas');
            icon.width = icon.height = tile;
            icon.getContext('2d').drawImage(
                tiles, piece.code * tile, 0, tile, tile, 0, 0, tile, tile);
            const key = document.createElement('span');
            key.className = 'key';
            key.textContent = piece.key;
            button.append(icon, key);
            button.addEventListener('click', () => this.choose(piece.code));
            palette.append(button);
        }
        this.choose(this.chosen);
    }

    // Every piece drawn once by the game's module, side by side.
    paletteTiles() {
        const strip = new this.drawings.WebDrawing();
        const squares = strip.squares();
        for (const piece of this.pieces) squares[piece.code] = piece.code;
        strip.setSize(this.pieces.length, 1);
        strip.updatePicture();
        const width = strip.pictureWidth();
        const height = strip.pictureHeight();
        const rgba = strip.pictureRgba();
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').putImageData(
            new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
        strip.delete();
        return canvas;
    }

    // The palette is one stop of the Tab key, at the chosen piece; the
    // arrow keys go along it.
    choose(code) {
        this.chosen = code;
        for (const button of this.root.querySelectorAll('[data-piece]')) {
            const chosen = Number(button.dataset.piece) === code;
            button.setAttribute('aria-pressed', String(chosen));
            button.tabIndex = chosen ? 0 : -1;
        }
    }

    choiceKey(event) {
        const step = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1}[event.key];
        if (!step) return false;
        const buttons = [...this.root.querySelectorAll('[data-piece]')];
        const at = buttons.indexOf(event.target);
        const next = buttons[(at + step + buttons.length) % buttons.length];
        this.choose(Number(next.dataset.piece));
        next.focus();
        return true;
    }

    // --- Edits ---------------------------------------------------------

    placeAt(row, col) { this.change(() => this.drawing.place(row, col, this.chosen)); }

    turnAtCursor() {
        const {row, col} = this.board.cursor;
        const turned = this.drawings.turnedBox(this.drawing.at(row, col));
        this.change(() => this.drawing.place(row, col, turned));
    }

    clearAtCursor() {
        const {row, col} = this.board.cursor;
        this.change(() => this.drawing.place(row, col, this.codes.floor));
    }

    // Within a stroke the facts follow each square; the search waits for
    // the stroke's end.
    change(edit) {
        if (!edit()) return;
        if (this.drawing.editOpen)
            this.showDrawing();
        else
            this.changed();
    }

    newRoom(width, height) {
        this.drawing.load(Drawing.roomSquares(this.codes, width, height), width, height);
    }

    resize(side, delta) {
        const {row, col} = this.board.cursor;
        if (!this.drawing.resize(side, delta)) return;
        // The cursor stays on its square as rows and columns come and go.
        if (side === 'top') this.board.cursor = {row: row + delta, col};
        if (side === 'left') this.board.cursor = {row, col: col + delta};
        this.changed();
    }

    // --- After every change --------------------------------------------

    // Draws the drawing and brings its facts up to date; the drawing is
    // handed to the module square by square as it stands.
    showDrawing() {
        const squares = this.picture.squares();
        squares.set(this.drawing.squares);
        this.picture.setSize(this.drawing.width, this.drawing.height);
        this.facts = this.picture.examine();
        this.factsView.show(this.facts);
        this.board.draw(this.drawing.width, this.drawing.height);
        this.updateButtons();
    }

    changed() {
        this.showDrawing();
        this.scheduleProof();
        clearTimeout(this.keepTimer);
        this.keepTimer = setTimeout(() => this.keepCurrent(), keepDelay);
    }

    updateButtons() {
        const button = (name) => this.element(`[data-editor="${name}"]`);
        button('undo').disabled = !this.drawing.canUndo();
        button('redo').disabled = !this.drawing.canRedo();
        button('test-play').disabled = !this.facts.readable;
        button('share').disabled = !this.facts.readable;
        const across = (length) => ({
            grow: length < boardSize,
            shrink: length > this.drawings.DRAWING_MIN_SIDE,
        });
        const rows = across(this.drawing.height);
        const cols = across(this.drawing.width);
        for (const element of this.root.querySelectorAll('[data-resize]')) {
            const [side, delta] = element.dataset.resize.split(' ');
            const limits = side === 'top' || side === 'bottom' ? rows : cols;
            element.disabled = !(delta === '1' ? limits.grow : limits.shrink);
        }
    }

    scheduleProof() {
        clearTimeout(this.proofTimer);
        this.prover.cancel();
        this.rater?.cancel();
        this.factsView.showRating('none', '\u2014');
        const facts = this.facts;
        if (!facts.readable) {
            this.factsView.showProof('none', '\u2014');
            return;
        }
        if (facts.tooManyMarkedSmall) {
            this.factsView.showProof(
                'unsolvable', 'Proven unsolvable: a marked large box holds one small box at most.');
            return;
        }
        this.factsView.showProof('searching', 'Deciding...');
        this.proofTimer = setTimeout(() => {
            if (this.drawing.editOpen) return;
            this.provenPosition = this.picture.readPosition();
            this.prover.prove(this.provenPosition);
        }, proofDelay);
    }

    // The rating of the drawing just proven solvable.
    rate() {
        this.rater ??= new Prover((answer) => this.ratingAnswered(answer), ratingWorker);
        this.factsView.showRating('rating', 'Rating...');
        this.rater.prove(this.provenPosition);
    }

    ratingAnswered(answer) {
        if (answer.failed) {
            this.factsView.showRating(
                'unrated', 'Not rated: the rating ran out of memory or failed.');
        } else if (answer.progress) {
            const states = Math.round(answer.progress.states).toLocaleString('en');
            this.factsView.showRating(
                'rating',
                `Rating... ${states} configurations and positions, ${
                    answer.progress.seconds.toFixed(1)} s`);
        } else if (answer.outcome === 'solved') {
            this.factsView.showRating('rated', '', answer);
        } else {
            this.factsView.showRating(
                'unrated', `Not rated within the limits (${stopText(answer.stop)}).`);
        }
    }

    proofAnswered(answer) {
        if (answer.failed) {
            this.factsView.showProof(
                'unknown', 'Not decided: the solver ran out of memory or failed.');
        } else if (answer.progress) {
            const states = Math.round(answer.progress.states).toLocaleString('en');
            this.factsView.showProof(
                'searching',
                `Deciding... ${states} positions, ${answer.progress.seconds.toFixed(1)} s`);
        } else if (answer.outcome === 'solved' && answer.optimal === false) {
            this.factsView.showProof(
                'unknown', `Solvable: a solution of ${answer.moves} moves, not proven fewest.`);
        } else if (answer.outcome === 'solved') {
            const boxMoves = this.drawings.boxMoveCount(answer.solution);
            this.factsView.showProof(
                'solvable',
                `Solvable in ${answer.moves} moves at the fewest, ${boxMoves} of them box moves ` +
                    '(proven).',
                {moves: answer.moves, boxMoves});
            this.rate();
        } else if (answer.outcome === 'unsolvable') {
            this.factsView.showProof(
                'unsolvable', 'Proven unsolvable: no reachable position is solved.');
        } else {
            this.factsView.showProof(
                'unknown', `Not decided within the limits (${stopText(answer.stop)}).`);
        }
    }

    // --- Saving --------------------------------------------------------

    name() { return fileStem(this.element('#editor-name').value); }

    keepCurrent() {
        clearTimeout(this.keepTimer);
        this.store.keepCurrent(this.name(), this.drawing);
    }

    showKept() {
        const select = this.element('#editor-kept');
        const names = this.store.keptNames();
        select.replaceChildren(...names.map((name) => new Option(name, name)));
        select.disabled = names.length === 0;
        this.element('[data-editor="open-kept"]').disabled = names.length === 0;
        this.element('[data-editor="forget-kept"]').disabled = names.length === 0;
    }

    openKept() {
        const name = this.element('#editor-kept').value;
        const kept = this.store.decode(this.store.kept(name), this.codes.floor);
        if (!kept) return this.say(`The drawing "${name}" is damaged.`);
        this.element('#editor-name').value = name;
        this.drawing.load(kept.squares, kept.width, kept.height);
        this.changed();
        this.say(`Opened "${name}".`);
    }

    download() {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([this.facts.text], {type: 'text/plain'}));
        link.download = `${this.name()}.kvn`;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }

    async copy(text, what) {
        try {
            await navigator.clipboard.writeText(text);
            this.say(`The ${what} is on the clipboard.`);
        } catch {
            const box = this.element('#editor-text-box');
            box.querySelector('.what').textContent = what;
            box.querySelector('textarea').value = text;
            box.showModal();
            box.querySelector('textarea').select();
        }
    }

    // A link that opens the drawing in Play, on this page's address.
    shareLink() {
        const page = new URL(location.href);
        page.hash = '';
        return linkUrl(
            {kind: 'text', text: this.facts.text, name: `${this.name()}.kvn`}, '', page.href);
    }

    // Plays the drawing in the game, as a puzzle file of its name.
    testPlay() {
        if (!this.facts.readable) return;
        this.keepCurrent();
        const bytes = Uint8Array.from(this.facts.text, (character) => character.charCodeAt(0));
        if (this.playDrawing(`${this.name()}.kvn`, bytes)) this.modes.play({testing: true});
    }

    // --- Starting points -----------------------------------------------

    fromGame() {
        this.picture.takeBoard(this.game.startPosition());
        this.drawing.load(this.picture.squares(), this.picture.width(), this.picture.height());
        this.changed();
        this.focusBoard();
    }

    async openBytes(file) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const reason = this.picture.openText(bytes);
        if (reason) {
            this.say(`${file.name} not opened: ${reason}`);
            this.showDrawing();
            return;
        }
        this.element('#editor-name').value = fileStem(file.name);
        this.drawing.load(this.picture.squares(), this.picture.width(), this.picture.height());
        this.changed();
        this.focusBoard();
        this.say(`Opened ${file.name}.`);
    }

    roomSize() {
        const side = (selector) => {
            const input = this.element(selector);
            const value = Number(input.value);
            const {ROOM_MIN_SIDE: min, ROOM_MAX_SIDE: max} = this.drawings;
            if (!Number.isInteger(value) || value < min || value > max) {
                this.say(`A room is ${min} to ${max} squares a side.`);
                input.focus();
                return 0;
            }
            return value;
        };
        const width = side('#editor-width');
        const height = width && side('#editor-height');
        return width && height ? {width, height} : null;
    }

    say(text) { this.element('.editor-message').textContent = text; }

    // --- Buttons and keys ----------------------------------------------

    wireButtons() {
        const actions = {
            'new-room': () => {
                const size = this.roomSize();
                if (!size) return;
                this.newRoom(size.width, size.height);
                this.changed();
                this.focusBoard();
                this.say(`A new ${size.width} x ${size.height} room.`);
            },
            'from-game': () => this.fromGame(),
            open: () => this.element('#editor-file').click(),
            undo: () => this.drawing.undo() && this.changed(),
            redo: () => this.drawing.redo() && this.changed(),
            turn: () => this.turnAtCursor(),
            clear: () => this.clearAtCursor(),
            'test-play': () => this.testPlay(),
            download: () => this.download(),
            'copy-text': () => this.copy(this.facts.text, 'puzzle text'),
            share: () => this.copy(this.shareLink(), 'share link'),
            keep: () => {
                this.store.keep(this.name(), this.drawing);
                this.showKept();
                this.element('#editor-kept').value = this.name();
                this.say(`Kept "${this.name()}" in this browser.`);
            },
            'open-kept': () => this.openKept(),
            'forget-kept': () => {
                this.store.forget(this.element('#editor-kept').value);
                this.showKept();
            },
        };
        this.actions = actions;
        for (const button of this.root.querySelectorAll('[data-editor]')) {
            button.addEventListener('click', () => actions[button.dataset.editor]());
        }
        for (const button of this.root.querySelectorAll('[data-resize]')) {
            const [side, delta] = button.dataset.resize.split(' ');
            button.addEventListener('click', () => this.resize(side, Number(delta)));
        }
        const fileInput = this.element('#editor-file');
        fileInput.addEventListener('change', () => {
            const file = fileInput.files[0];
            fileInput.value = '';
            if (file) this.openBytes(file);
        });
        this.element('#editor-name').addEventListener('change', () => this.keepCurrent());
    }

    // The editor's keys; true when the key was the editor's.
    key(event) {
        const control = event.ctrlKey || event.metaKey;
        const key = event.key;
        if (control && !event.altKey) {
            const lower = key.toLowerCase();
            if (lower === 'z' && !event.shiftKey) {
                this.actions.undo();
            } else if (lower === 'y' || lower === 'x' || lower === 'z') {
                this.actions.redo();
            } else {
                return false;
            }
            return true;
        }
        if (event.altKey) return false;
        const onButton =
            event.target instanceof HTMLButtonElement || event.target instanceof HTMLSelectElement;
        if (event.target.dataset?.piece !== undefined && this.choiceKey(event)) return true;
        const moves = {ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1]};
        if (moves[key]) {
            const {row, col} = this.board.cursor;
            this.board.moveCursor(row + moves[key][0], col + moves[key][1]);
            return true;
        }
        if ((key === ' ' || key === 'Enter') && !onButton) {
            this.placeAt(this.board.cursor.row, this.board.cursor.col);
            return true;
        }
        if (key === 'Delete' || key === 'Backspace') {
            this.clearAtCursor();
            return true;
        }
        if (key === 'o' || key === 'O') {
            this.turnAtCursor();
            return true;
        }
        const piece = this.pieces.find((entry) => entry.key === key);
        if (piece) {
            this.choose(piece.code);
            return true;
        }
        return false;
    }

    focusBoard() { this.element('#editor-board').focus({preventScroll: true}); }

    opened() {
        this.store.setEditing(true);
        this.board.fit();
        this.focusBoard();
    }

    closed() {
        this.keepCurrent();
        this.store.setEditing(false);
    }
}
