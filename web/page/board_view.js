// The board on the canvas: the picture the module draws from the atlas and
// the copy list, put on the canvas as it is. Each pixel of the picture
// covers a whole number of device pixels, and is never smoothed.

export class BoardView {
    constructor(canvas, game) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d', {alpha: false});
        this.game = game;
        this.drawnThisFrame = false;
        this.pending = false;
        this.firstDrawn = false;
        this.held = false;
        this.watchPixelRatio();
    }

    // Keeps every draw back until release(), for a run of commands.
    hold() { this.held = true; }

    release() {
        this.held = false;
        this.requestDraw();
    }

    // Draws at once unless the board was drawn in this display frame
    // already; then once more at the next frame.
    requestDraw() {
        if (this.drawnThisFrame || this.held) {
            this.pending = true;
            return;
        }
        this.drawNow();
        this.drawnThisFrame = true;
        requestAnimationFrame(() => this.nextFrame());
    }

    nextFrame() {
        this.drawnThisFrame = false;
        if (!this.pending) return;
        this.pending = false;
        this.requestDraw();
    }

    drawNow() {
        this.pending = false;
        const game = this.game;
        const area = game.updatePicture();
        const width = game.pictureWidth();
        const height = game.pictureHeight();
        if (this.canvas.width !== width || this.canvas.height !== height) {
            this.canvas.width = width;
            this.canvas.height = height;
            this.fitToDevicePixels();
        }
        if (area.width > 0) {
            // A view of the module's memory, made anew since the memory may grow.
            const rgba = game.pictureRgba();
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            const image = new ImageData(pixels, width, height);
            this.context.putImageData(image, 0, 0, area.x, area.y, area.width, area.height);
        }
        // The benchmark times the first board by this mark.
        if (!this.firstDrawn) {
            this.firstDrawn = true;
            performance.mark('kelvarin-first-board');
        }
    }

    fitToDevicePixels() {
        const ratio = window.devicePixelRatio || 1;
        const factor = Math.max(1, Math.floor(ratio));
        this.canvas.style.width = `${(this.canvas.width * factor) / ratio}px`;
        this.canvas.style.height = `${(this.canvas.height * factor) / ratio}px`;
    }

    watchPixelRatio() {
        const watch = () => {
            matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
                .addEventListener('change', () => {
                    this.fitToDevicePixels();
                    watch();
                }, {once: true});
        };
        watch();
    }
}
