// The Windows program's keys, and swipes on touch screens, as commands.

const arrowCommands = {
    ArrowUp: 'IDM_MOVE_UP',
    ArrowDown: 'IDM_MOVE_DOWN',
    ArrowLeft: 'IDM_MOVE_LEFT',
    ArrowRight: 'IDM_MOVE_RIGHT',
};

// Ctrl with a letter; Ctrl+C and Ctrl+V go through the page's clipboard.
const controlCommands = {
    z: 'IDM_UNDO',
    x: 'IDM_REDO',
    l: 'IDM_RELOAD',
    r: 'IDM_RESTART',
    c: 'copy',
    n: 'IDM_NEXT',
    p: 'IDM_PREVIOUS',
    v: 'paste',
    s: 'IDM_SAVE_AS',
};

function isTyping(target) {
    return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

// The command a key stands for, or undefined. Cmd does what Ctrl does, as
// on a Mac.
export function keyCommand(event) {
    if (event.altKey || (event.ctrlKey && event.metaKey)) return undefined;
    if (event.ctrlKey || event.metaKey)
        return event.shiftKey ? undefined : controlCommands[event.key.toLowerCase()];
    if (event.shiftKey) return undefined;
    return arrowCommands[event.key];
}

// Text the player has selected on the page, which Ctrl+C copies as usual.
function hasSelectedText() {
    const selection = getSelection();
    return Boolean(selection && !selection.isCollapsed && selection.toString().trim());
}

// Calls perform(name) for each key the game takes, while no dialog is open.
export function listenToKeys(perform) {
    document.addEventListener('keydown', (event) => {
        if (isTyping(event.target) || document.querySelector('dialog[open]')) return;
        const name = keyCommand(event);
        if (!name || (name === 'copy' && hasSelectedText())) return;
        event.preventDefault();
        perform(name, event);
    });
}

const swipeCommands = [
    ['IDM_MOVE_RIGHT', 'IDM_MOVE_LEFT'],
    ['IDM_MOVE_DOWN', 'IDM_MOVE_UP'],
];
const minimumSwipe = 24;

// A touch that travels far enough along one axis is a move that way; a
// tap, or a click, calls tap(event) to walk to the square.
export function listenToSwipes(element, perform, tap) {
    const starts = new Map();
    element.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'mouse' && event.button !== 0) return;
        starts.set(event.pointerId, [event.clientX, event.clientY]);
    });
    element.addEventListener('pointercancel', (event) => starts.delete(event.pointerId));
    element.addEventListener('pointerup', (event) => {
        const start = starts.get(event.pointerId);
        starts.delete(event.pointerId);
        if (!start) return;
        const dx = event.clientX - start[0];
        const dy = event.clientY - start[1];
        if (Math.max(Math.abs(dx), Math.abs(dy)) < minimumSwipe) {
            tap(event);
            return;
        }
        if (event.pointerType === 'mouse') return;
        const [axis, along] = Math.abs(dx) >= Math.abs(dy) ? [0, dx] : [1, dy];
        perform(swipeCommands[axis][along > 0 ? 0 : 1], event);
    });
}
