// Play and Edit: the two modes of the page. The editor's modules load when
// it is first opened, or at once when the page was left in the editor.
import {wasEditing} from './editor_store.js';
import {parseLink} from './links.js';

let editor = null;
let loading = null;

function editorStyle() {
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = new URL('./editor.css', import.meta.url).href;
    document.head.append(link);
}

export function wireEditor({kelvarin, game, playDrawing}) {
    editorStyle();
    const header = document.querySelector('header');
    const nav = document.createElement('nav');
    nav.className = 'modes';
    nav.setAttribute('aria-label', 'Mode');
    nav.innerHTML = `<button type="button" data-mode="play" aria-pressed="true">Play</button>
<button type="button" data-mode="edit" aria-pressed="false">Edit</button>
<span class="test-play" hidden>Test play of the drawing.
<button type="button" data-mode="edit">Back to Edit</button></span>`;
    header.append(nav);
    const root = document.createElement('section');
    root.id = 'editor';
    root.className = 'editor';
    root.setAttribute('aria-label', 'Editor');
    root.hidden = true;
    document.querySelector('main').after(root);
    const testing = nav.querySelector('.test-play');

    function showMode(mode) {
        document.body.dataset.mode = mode;
        root.hidden = mode !== 'edit';
        for (const button of nav.querySelectorAll('[aria-pressed]')) {
            button.setAttribute('aria-pressed', String(button.dataset.mode === mode));
        }
    }

    const modes = {
        play({testing: test = false} = {}) {
            editor?.closed();
            testing.hidden = !test;
            showMode('play');
            document.getElementById('board')?.focus?.({preventScroll: true});
        },
        async edit() {
            loading ??= import('./editor.js').then(({Editor}) => {
                editor = new Editor({kelvarin, game, root, playDrawing, modes});
                root.dataset.ready = 'true';
            });
            await loading;
            testing.hidden = true;
            showMode('edit');
            editor.opened();
        },
    };

    for (const button of nav.querySelectorAll('[data-mode]')) {
        button.addEventListener('click', () => modes[button.dataset.mode]());
    }

    // In the editor, the keys and dropped files are the editor's, not the
    // game's: they are taken before the game's listeners see them.
    const editing = () => document.body.dataset.mode === 'edit' && editor;
    addEventListener('keydown', (event) => {
        if (!editing()) return;
        const target = event.target;
        const typing = target instanceof HTMLInputElement ||
            target instanceof HTMLTextAreaElement;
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
    if (wasEditing() && !parseLink(location.hash)) modes.edit();
    return modes;
}
