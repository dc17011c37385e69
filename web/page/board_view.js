// The board on the canvas: the picture the module draws from the atlas and
// the copy list, put on the canvas as it is, and shown at the largest size
// that fits the board's area. Where that is a whole number of device pixels
// per pixel of the picture, or nearly, it is that whole number, unsmoothed;
// otherwise the picture is scaled smoothly. Either way it stands on whole
// device pixels.

// A whole scale is taken when it is at least this share of the largest fit.
const wholeScaleShare = 0.9;

// Device pixels per pixel of a picture of width x height in an area of
// areaWidth x areaHeight CSS pixels.
export function boardScale(width, height, areaWidth, areaHeight, ratio) {
    const fit = Math.min((areaWidth * ratio) / width, (areaHeight * ratio) / height);
    const whole = Math.floor(fit);
    return whole >= 1 && whole >= fit * wholeScaleShare ? whole : fit;
}

// Where a board of the given size starts within the room from start, as an
// offset from start: centred, on a whole CSS pixel that is a whole device
// pixel too where there is one near, since the browser puts the picture on
// whole CSS pixels.
function place(start, room, size, ratio) {
    const centre = Math.round(start + (room - size) / 2);
    const fits = (at) => at >= start - 0.01 && at + size <= start + room + 0.01;
    for (let away = 0; away <= 8; away++) {
        for (const at of [centre - away, centre + away]) {
            if (fits(at) && Math.abs(at * ratio - Math.round(at * ratio)) < 0.01) return at - start;
        }
    }
    return Math.min(Math.max(centre, start), start + room - size) - start;
}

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
        // CSS pixels per pixel of the picture, as last shown.
        this.scale = 1;
        new ResizeObserver(() => this.fit()).observe(canvas.parentElement);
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
            this.fit();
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

    fit() {
        const {canvas} = this;
        const area = canvas.parentElement.getBoundingClientRect();
        if (!canvas.width || !canvas.height || !area.width || !area.height) return;
        const ratio = window.devicePixelRatio || 1;
        // A pixel spare on each side, for standing on whole pixels.
        const scale =
            boardScale(canvas.width, canvas.height, area.width - 2, area.height - 2, ratio);
        const width = (canvas.width * scale) / ratio;
        const height = (canvas.height * scale) / ratio;
        Object.assign(canvas.style, {
            width: `${width}px`,
            height: `${height}px`,
            left: `${place(area.left, area.width, width, ratio)}px`,
            top: `${place(area.top, area.height, height, ratio)}px`,
            imageRendering: Number.isInteger(scale) ? 'pixelated' : 'auto',
        });
        this.scale = scale / ratio;
    }

    // The square under a point of the page, or null off the board.
    squareAt(clientX, clientY, tileSize) {
        const box = this.canvas.getBoundingClientRect();
        const x = ((clientX - box.left) / box.width) * this.canvas.width;
        const y = ((clientY - box.top) / box.height) * this.canvas.height;
        if (!(x >= 0 && y >= 0 && x < this.canvas.width && y < this.canvas.height)) return null;
        return {row: Math.floor(y / tileSize), col: Math.floor(x / tileSize)};
    }

    watchPixelRatio() {
        const watch = () => {
            matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
                .addEventListener('change', () => {
                    this.fit();
                    watch();
                }, {once: true});
        };
        watch();
    }
}
