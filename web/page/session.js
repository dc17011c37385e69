// The puzzle shown and its position: each puzzle comes back where the
// player left it, whether by the chooser, Next and Previous, a link or a new
// visit, and every change is noted in the progress.
import {encodePuzzleText} from './links.js';
import {bytesToText, puzzleId, textToBytes} from './progress.js';

// Two texts of a puzzle file that the game reads as the same board.
const sameBoard = (text, other) => text === other ||
    (text !== undefined && other !== undefined &&
     encodePuzzleText(text) === encodePuzzleText(other));

// The source a puzzle id stands for: {kind, number} or {kind, name}.
export function sourceOf(id) {
    const colon = id.indexOf(':');
    const kind = id.slice(0, colon);
    const rest = id.slice(colon + 1);
    return kind === 'builtin' ? {kind, number: Number(rest)} : {kind, name: rest};
}

export class Session {
    constructor({kelvarin, game, controller, view, progress}) {
        this.kelvarin = kelvarin;
        this.game = game;
        this.controller = controller;
        this.view = view;
        this.progress = progress;
        this.shownId = null;
        // While a position is set up, its commands are not noted one by one.
        this.settingUp = false;
        this.listeners = [];
        controller.onChange(() => this.changed());
    }

    // Calls listener(id) after each change of the game, once a position is set up.
    onChange(listener) { this.listeners.push(listener); }

    id() { return puzzleId(this.controller.source()); }

    // The moves played to reach the position shown.
    appliedMoves() { return this.game.recordedHistory().slice(0, this.game.historyPosition()); }

    // The text of the shown puzzle's file, or undefined for a built-in one.
    text() {
        const file = this.controller.openedFile;
        return this.game.currentPuzzle() === 0 && file ? bytesToText(file.bytes) : undefined;
    }

    // Sets a puzzle up: {kind: 'builtin', number} or {kind, name, bytes}
    // for a file; then plays moves, if given, or else goes back to the
    // puzzle's kept position. False when the puzzle could not be set up.
    show(puzzle, {moves} = {}) {
        this.view.hold();
        this.settingUp = true;
        let shown;
        try {
            if (puzzle.kind === 'builtin') {
                this.controller.run(this.kelvarin.IDM_LOAD_BUILTIN, {select: puzzle.number});
                shown = this.game.currentPuzzle() === puzzle.number;
            } else {
                // A link's text of a file kept here opens as the file was.
                const kept = this.progress.position(puzzleId(puzzle))?.text;
                const text = bytesToText(puzzle.bytes);
                const bytes =
                    kept !== undefined && sameBoard(kept, text) ? textToBytes(kept) : puzzle.bytes;
                shown = this.controller.openFile(puzzle.name, bytes, puzzle.kind);
            }
            if (shown) {
                this.shownId = this.id();
                if (moves !== undefined)
                    this.play(moves, moves.length);
                else
                    this.goBack();
            }
        } finally {
            this.settingUp = false;
            this.view.release();
        }
        this.changed();
        return shown;
    }

    // The last puzzle shown, as the progress keeps it; false when there is none.
    showLast() {
        const id = this.progress.current();
        if (!id) return false;
        const source = sourceOf(id);
        if (source.kind === 'builtin') return this.show(source);
        const kept = this.progress.position(id);
        if (kept?.text === undefined) return false;
        return this.show({...source, bytes: textToBytes(kept.text)});
    }

    // Replays the kept moves of the shown puzzle, then takes back those that
    // were undone, so that Redo has them too.
    goBack() {
        const kept = this.progress.position(this.shownId);
        if (!kept || !kept.history || !sameBoard(kept.text, this.text())) return;
        this.play(kept.history, kept.position);
    }

    play(history, position) {
        if (!history) return;
        this.controller.run(this.kelvarin.IDM_PASTE_SOLUTION, {clipboard: history});
        for (let undo = this.game.historyPosition() - position; undo > 0; undo--) {
            this.controller.run(this.kelvarin.IDM_UNDO);
        }
    }

    changed() {
        if (this.settingUp) return;
        const id = this.id();
        if (id !== this.shownId) {
            // Next, Previous or a new number: the puzzle comes back as it was left.
            this.view.hold();
            this.settingUp = true;
            try {
                this.shownId = id;
                this.goBack();
            } finally {
                this.settingUp = false;
                this.view.release();
            }
        }
        this.progress.notePosition(id, {
            history: this.game.recordedHistory(),
            position: this.game.historyPosition(),
            text: this.text(),
        });
        for (const listener of this.listeners) listener(id);
    }
}
