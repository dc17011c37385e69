// Play and Edit: the two modes of the page. The editor's modules load when
// it is first opened, or at once when the page was left in the editor.
import {wasEditing} from './editor_store.js';
import {openedFromLink} from './links.js';

// The drawing's module, which the game's first board does without.
async function editorModule() {
    const {default: createEditor} = await import('./kelvarin-editor.js');
    return createEditor();
}

let editor = null;
let loading = null;

function editorStyle() {
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = new URL('./editor.css', import.meta.url).href;
    document.head.append(link);
}

// The Edit button goes with the game's other commands, in the menu; the
// editor has a Play button of its own, and test play a bar that leads back.
function modeButton(mode, label) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.mode = mode;
    button.textContent = label;
    return button;
}

export function wireEditor({kelvarin, game, playDrawing}) {
    editorStyle();
    const menu = document.getElementById('menu') ?? document.querySelector('header');
    const help = menu.querySelector('.help');
    menu.insertBefore(modeButton('edit', 'Edit'), help);

    const testing = document.createElement('p');
    testing.className = 'test-play';
    testing.hidden = true;
    testing.append('Test play of the drawing. ', modeButton('edit', 'Back to Edit'));
    document.querySelector('header').append(testing);

    const root = document.createElement('section');
    root.id = 'editor';
    root.className = 'editor';
    root.setAttribute('aria-label', 'Editor');
    root.hidden = true;
    document.querySelector('main').after(root);

    function showMode(mode) {
        document.body.dataset.mode = mode;
        root.hidden = mode !== 'edit';
    }

    const modes = {
        play({testing: test = false} = {}) {
            editor?.closed();
            testing.hidden = !test;
            showMode('play');
            document.getElementById('board')?.focus?.({preventScroll: true});
        },
        async edit() {
            loading ??= Promise.all([import('./editor.js'), editorModule()])
                            .then(([{Editor}, drawings]) => {
                                editor = new Editor(
                                    {kelvarin, drawings, game, root, playDrawing, modes});
                                root.dataset.ready = 'true';
                            });
            await loading;
            testing.hidden = true;
            showMode('edit');
            editor.opened();
        },
    };

    document.addEventListener('click', (event) => {
        const button = event.target.closest?.('button[data-mode]');
        if (button) modes[button.dataset.mode]();
    });

    // In the editor, the keys and dropped files are the editor's, not the
    // game's: they are taken before the game's listeners see them.
    const editing = () => document.body.dataset.mode === 'edit' && editor;
    addEventListener('keydown', (event) => {
        if (!editing()) return;
        const target = event.target;
        const typing = target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
        if (typing || document.querySelector('dialog[open]')) return;
        event.stopImmediatePropagation();
        if (editor.key(event)) event.preventDefault();
    }, true);
    addEventListener('dragover', (event) => {
        if (editing()) event.preventDefault();
    }, true);
    addEventListener('drop', (event) => {
        if (!editing()) return;
        const file = event.dataTransfer?.files[0];
        event.stopImmediatePropagation();
        event.preventDefault();
        if (file) editor.openBytes(file);
    }, true);

    // A link names a puzzle to play; otherwise the page comes back in the
    // mode it was left in.
    if (wasEditing() && !openedFromLink()) modes.edit();
    return modes;
}
