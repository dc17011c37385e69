// Runs the game's commands through the module's shell, then carries out
// what the shell asked of the desktop: the board, the title, the notices
// and the clipboard.

export class Controller {
    constructor({kelvarin, game, view, notices, titleElement}) {
        this.kelvarin = kelvarin;
        this.game = game;
        this.view = view;
        this.notices = notices;
        this.titleElement = titleElement;
        this.onClipboardText = () => {};
        this.listeners = [];
        // The puzzle file last opened, for a page that comes back to it.
        this.openedFile = null;
        this.applyEffects();
    }

    // Runs a command with the answers its dialogs or the clipboard give.
    run(command, {select, clipboard} = {}) {
        if (select !== undefined) this.game.answerSelectPuzzle(select);
        if (clipboard !== undefined) this.game.answerClipboard(clipboard);
        // The command whose effects are being carried out, for the notices.
        this.lastCommand = command;
        this.game.runCommand(command);
        this.applyEffects();
    }

    // Runs a run of commands that take no answers, then carries out what
    // they asked for at once: one redraw, the last title, each notice.
    runAll(commands) {
        for (const command of commands) {
            this.lastCommand = command;
            this.game.runCommand(command);
        }
        this.applyEffects();
    }

    // Open puzzle with a file's bytes; true when it became the puzzle. The
    // game says why when it is not, a name it refuses included.
    openFile(name, bytes, origin = 'file') {
        this.lastCommand = null;
        const loaded = this.game.openFile(name, bytes);
        if (loaded) this.openedFile = {name, bytes, origin};
        this.applyEffects();
        return loaded;
    }

    onChange(listener) { this.listeners.push(listener); }

    applyEffects() {
        const effects = this.game.takeEffects();
        if (effects.repaints > 0) this.view.requestDraw();
        if (effects.title !== undefined) {
            document.title = effects.title;
            this.titleElement.textContent = effects.title;
        }
        for (const notice of effects.notices) this.notices.show(notice);
        if (effects.clipboardText !== undefined) this.onClipboardText(effects.clipboardText);
        for (const listener of this.listeners) listener();
        return effects;
    }

    // Where the shown puzzle came from: a built-in number, or the file.
    source() {
        const number = this.game.currentPuzzle();
        if (number !== 0) return {kind: 'builtin', number};
        return {kind: this.openedFile.origin, name: this.openedFile.name};
    }
}
