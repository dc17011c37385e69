// The game's notices as a modal element of the page, one at a time.

export class Notices {
    constructor(dialog) {
        this.dialog = dialog;
        this.queue = [];
        dialog.addEventListener('close', () => this.showNext());
    }

    // A notice the same as one open or waiting is not shown twice: a walk
    // over a solved board is many arrow moves, each bringing the notice.
    show(notice) {
        const same = (other) =>
            other && other.caption === notice.caption && other.text === notice.text;
        if ((this.dialog.open && same(this.shown)) || this.queue.some(same)) return;
        this.queue.push(notice);
        if (!this.dialog.open) this.showNext();
    }

    showNext() {
        const notice = this.queue.shift();
        this.shown = notice;
        if (!notice) return;
        this.dialog.querySelector('.caption').textContent = notice.caption;
        // The game ends its lines with a carriage return alone.
        this.dialog.querySelector('.text').textContent = notice.text.replace(/\r\n?/g, '\n');
        this.dialog.dataset.icon = notice.icon;
        this.dialog.showModal();
    }
}
