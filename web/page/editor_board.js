// The drawing on its canvas, drawn by the game's module as the board is,
// with the cursor over it, and what the pointer does there: a click or a
// tap places the chosen piece, a drag paints walls or floor, the right
// button or a long press clears a square.

const longPress = 500;

export class EditorBoard {
    // actions: {place(row, col), clear(row, col), paints(), begin(), end(),
    //           cursorMoved(row, col)}
    constructor({area, canvas, cursor, picture, actions}) {
        this.area = area;
        this.canvas = canvas;
        this.cursorElement = cursor;
        this.context = canvas.getContext('2d', {alpha: false});
        this.picture = picture;
        this.actions = actions;
        this.width = 0;
        this.height = 0;
        this.cursor = {row: 0, col: 0};
        this.stroke = null;
        this.listen();
        new ResizeObserver(() => this.fit()).observe(area);
        addEventListener('resize', () => this.fit());
    }

    // Puts what changed on the canvas, in the picture's own pixels.
    draw(width, height) {
        this.width = width;
        this.height = height;
        const area = this.picture.updatePicture();
        const pictureWidth = this.picture.pictureWidth();
        const pictureHeight = this.picture.pictureHeight();
        if (this.canvas.width !== pictureWidth || this.canvas.height !== pictureHeight) {
            this.canvas.width = pictureWidth;
            this.canvas.height = pictureHeight;
            this.fit();
        }
        if (area.width > 0) {
            const rgba = this.picture.pictureRgba();
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            this.context.putImageData(
                new ImageData(pixels, pictureWidth, pictureHeight), 0, 0, area.x, area.y,
                area.width, area.height);
        }
        this.moveCursor(this.cursor.row, this.cursor.col);
    }

    // The largest size that fits beside the rest of the editor, at most
    // twice the picture's.
    fit() {
        if (!this.canvas.width) return;
        const top = this.area.getBoundingClientRect().top;
        const roomWidth = this.area.clientWidth;
        const roomHeight = Math.max(160, innerHeight - Math.max(0, top) - 16);
        const scale = Math.min(2, roomWidth / this.canvas.width, roomHeight / this.canvas.height);
        this.canvas.style.width = `${this.canvas.width * scale}px`;
        this.canvas.style.height = `${this.canvas.height * scale}px`;
        this.placeCursor();
    }

    moveCursor(row, col) {
        this.cursor = {
            row: Math.min(Math.max(row, 0), Math.max(this.height - 1, 0)),
            col: Math.min(Math.max(col, 0), Math.max(this.width - 1, 0)),
        };
        this.placeCursor();
        this.canvas.setAttribute(
            'aria-label',
            `Drawing, ${this.width} x ${this.height}; cursor at row ${
                this.cursor.row + 1}, column ${this.cursor.col + 1}`);
    }

    placeCursor() {
        const square = this.canvas.clientWidth / Math.max(this.width, 1);
        const style = this.cursorElement.style;
        style.width = style.height = `${square}px`;
        style.left = `${this.cursor.col * square}px`;
        style.top = `${this.cursor.row * square}px`;
    }

    squareAt(event) {
        const box = this.canvas.getBoundingClientRect();
        const col = Math.floor(((event.clientX - box.left) / box.width) * this.width);
        const row = Math.floor(((event.clientY - box.top) / box.height) * this.height);
        if (row < 0 || col < 0 || row >= this.height || col >= this.width) return null;
        return {row, col};
    }

    listen() {
        const canvas = this.canvas;
        canvas.addEventListener('contextmenu', (event) => event.preventDefault());
        canvas.addEventListener('pointerdown', (event) => this.down(event));
        canvas.addEventListener('pointermove', (event) => this.moved(event));
        canvas.addEventListener('pointerup', (event) => this.up(event));
        canvas.addEventListener('pointercancel', () => this.finishStroke());
    }

    down(event) {
        const square = this.squareAt(event);
        // The main button places, the other clears; the middle one does nothing.
        if (!square || this.stroke || (event.button !== 0 && event.button !== 2)) return;
        event.preventDefault();
        this.canvas.focus({preventScroll: true});
        this.canvas.setPointerCapture?.(event.pointerId);
        const clearing = event.button === 2;
        this.stroke = {pointer: event.pointerId, clearing, last: square, touch: false};
        this.actions.begin();
        this.moveCursor(square.row, square.col);
        if (event.pointerType !== 'touch') {
            this.apply(square);
            return;
        }
        // A touch waits: a tap places, a long press clears, a drag paints.
        this.stroke.touch = true;
        this.stroke.timer = setTimeout(() => {
            this.stroke.timer = 0;
            this.stroke.clearing = true;
            this.apply(square);
        }, longPress);
    }

    moved(event) {
        const stroke = this.stroke;
        if (!stroke || stroke.pointer !== event.pointerId) return;
        const square = this.squareAt(event);
        if (!square || (square.row === stroke.last.row && square.col === stroke.last.col)) return;
        if (stroke.timer) {
            clearTimeout(stroke.timer);
            stroke.timer = 0;
            stroke.touch = false;
            if (this.paints()) this.apply(stroke.last);
        }
        stroke.last = square;
        this.moveCursor(square.row, square.col);
        if (this.paints()) this.apply(square);
    }

    up(event) {
        const stroke = this.stroke;
        if (!stroke || stroke.pointer !== event.pointerId) return;
        if (stroke.timer) {
            clearTimeout(stroke.timer);
            this.apply(stroke.last);
        }
        this.finishStroke();
    }

    finishStroke() {
        if (!this.stroke) return;
        clearTimeout(this.stroke.timer);
        this.stroke = null;
        this.actions.end();
    }

    // A drag paints when it clears or when the piece is wall or floor.
    paints() { return this.stroke.clearing || this.actions.paints(); }

    apply({row, col}) {
        if (this.stroke.clearing)
            this.actions.clear(row, col);
        else
            this.actions.place(row, col);
    }
}
