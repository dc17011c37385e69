// Copy and Paste solution through the browser's clipboard, or, where the
// browser refuses it, through a text box on the page.

export class Clipboard {
    constructor(box, replay) {
        this.box = box;
        this.text = box.querySelector('textarea');
        this.why = box.querySelector('.why');
        this.replayButton = box.querySelector('.replay');
        this.replayButton.addEventListener('click', () => {
            const text = this.text.value;
            box.close();
            replay(text);
        });
        this.replay = replay;
    }

    async write(text) {
        try {
            await navigator.clipboard.writeText(text);
        } catch {
            this.showBox(
                'The browser does not let the page use the clipboard. Copy the moves from here:',
                text, false);
        }
    }

    async paste() {
        let text;
        try {
            text = await navigator.clipboard.readText();
        } catch {
            this.showBox(
                'The browser does not let the page read the clipboard. Paste the moves here:', '',
                true);
            return;
        }
        this.replay(text);
    }

    showBox(why, text, pasting) {
        this.why.textContent = why;
        this.text.value = text;
        this.text.readOnly = !pasting;
        this.replayButton.hidden = !pasting;
        this.box.showModal();
        this.text.focus();
        this.text.select();
    }
}
