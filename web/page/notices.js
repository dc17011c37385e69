// The game's notices as a modal element of the page, one at a time.

export class Notices {
    constructor(dialog, note) {
        this.dialog = dialog;
        this.noteElement = note;
        note?.addEventListener('click', () => {
            note.hidden = true;
        });
        this.queue = [];
        // What the page adds to a notice: {extra, action: {label, run}}, or undefined.
        this.decorate = () => undefined;
        this.actionButton = dialog.querySelector('.action');
        this.actionButton.addEventListener('click', () => {
            const run = this.shown?.action?.run;
            dialog.close();
            run?.();
        });
        dialog.addEventListener('close', () => this.showNext());
    }

    // A notice the same as one open or waiting is not shown twice: a walk
    // over a solved board is many arrow moves, each bringing the notice.
    show(notice) {
        const same = (other) =>
            other && other.caption === notice.caption && other.text === notice.text;
        if ((this.dialog.open && same(this.shown)) || this.queue.some(same)) return;
        this.queue.push({...notice, ...this.decorate(notice)});
        if (!this.dialog.open) this.showNext();
    }

    showNext() {
        const notice = this.queue.shift();
        this.shown = notice;
        if (!notice) return;
        this.dialog.querySelector('.caption').textContent = notice.caption;
        // The game ends its lines with a carriage return alone.
        this.dialog.querySelector('.text').textContent = notice.text.replace(/\r\n?/g, '\n');
        this.dialog.querySelector('.extra').textContent = notice.extra ?? '';
        this.actionButton.hidden = !notice.action;
        this.actionButton.textContent = notice.action?.label ?? '';
        this.dialog.dataset.icon = notice.icon;
        this.dialog.showModal();
    }

    // A notice that asks nothing of the player, said on a line of the page
    // without stopping the game; a click on it puts it away.
    note({caption, text}) {
        const note = this.noteElement;
        note.replaceChildren();
        const heading = document.createElement('strong');
        heading.textContent = caption;
        note.append(heading, ` ${text.replace(/\r\n?|\n/g, ' ')}`);
        note.hidden = false;
    }
}
