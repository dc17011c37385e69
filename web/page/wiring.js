// Everything of the page beyond the first board: keys, buttons, swipes,
// files, the clipboard, the "Select Puzzle" dialog, the chooser, progress
// and the solver.
import {fetchCollectionPuzzle, followAddress} from './address.js';
import {Chooser} from './chooser.js';
import {Clipboard} from './clipboard.js';
import {setUpCompletion} from './completion.js';
import {wireEditor} from './editor_launch.js';
import {setUpFiles} from './files.js';
import {Hints} from './hints.js';
import {listenToKeys, listenToSwipes} from './keys.js';
import {setUpPanels} from './panels.js';
import {puzzleId} from './progress.js';
import {setUpProgressUi} from './progress_ui.js';
import {setUpSelectDialog} from './select_dialog.js';

export function wirePage({kelvarin, game, view, controller, notices, progress, session}) {
    const board = document.getElementById('board');
    const button = (action) => document.querySelector(`button[data-action="${action}"]`);
    const panels = setUpPanels({
        menu: document.getElementById('menu'),
        menuButton: button('menu'),
        chooser: document.getElementById('chooser'),
        chooserButton: button('chooser'),
        board,
    });
    const openFile = (name, bytes) => session.show({kind: 'file', name, bytes});
    const selectBuiltin = (number) => controller.run(kelvarin.IDM_LOAD_BUILTIN, {select: number});
    const progressUi = setUpProgressUi({
        progress,
        notices,
        statusLine: document.getElementById('storage-status'),
        importInput: document.getElementById('progress-input'),
    });

    const clipboard = new Clipboard(
        document.getElementById('clipboard-box'),
        (text) => controller.run(kelvarin.IDM_PASTE_SOLUTION, {clipboard: text}));
    controller.onClipboardText = (text) => clipboard.write(text);

    const chooseFile = setUpFiles(document.getElementById('file-input'), openFile);
    const showSelectDialog = setUpSelectDialog(document.getElementById('select-puzzle'), {
        accepted: (text) => kelvarin.acceptedPuzzleNumber(text),
        count: kelvarin.BUILTIN_PUZZLE_COUNT,
        choose: (number) => {
            selectBuiltin(number);
            panels.focusBoard();
        },
    });

    const chooser = new Chooser({
        builtinList: document.getElementById('builtin-list'),
        collectionList: document.getElementById('collection-list'),
        collectionHeading: document.getElementById('collection-heading'),
        progress,
        choose: (entry) => entry.choose(),
    });
    progress.onChange(({changed}) => {
        if (changed) chooser.refresh();
    });
    const completion = setUpCompletion({
        kelvarin,
        game,
        controller,
        session,
        chooser,
        notices,
        banner: document.getElementById('completion'),
    });

    const hints = new Hints({
        kelvarin,
        game,
        controller,
        status: document.getElementById('solver-status'),
        buttons: {playNext: button('play-next'), cancel: button('cancel-solver')},
    });

    const address = followAddress({session, notices, builtinCount: kelvarin.BUILTIN_PUZZLE_COUNT});
    async function share() {
        const link = address.link();
        try {
            await navigator.clipboard.writeText(link);
        } catch {
            clipboard.showBox(
                'The browser does not let the page use the clipboard. Copy the link from here:',
                link, false);
            return;
        }
        const shareButton = button('share');
        shareButton.textContent = 'Link copied';
        setTimeout(() => {
            shareButton.textContent = 'Share';
        }, 2000);
    }

    const actions = {
        share,
        copy: () => controller.run(kelvarin.IDM_COPY_SOLUTION),
        paste: () => clipboard.paste(),
        select: showSelectDialog,
        open: chooseFile,
        hint: () => hints.hint(),
        solve: () => hints.solve(),
        'play-next': () => hints.playNext(),
        'cancel-solver': () => hints.cancel(),
        'export-progress': progressUi.exportProgress,
        'import-progress': progressUi.importProgress,
        menu: panels.toggleMenu,
        chooser: panels.toggleChooser,
    };

    // A tap on a square the player can walk to: the steps there, as arrow
    // moves, carried out at once.
    function walk(event) {
        const square = view.squareAt(event.clientX, event.clientY, kelvarin.TILE_SIZE);
        if (!square || document.querySelector('dialog[open]')) return;
        const steps = game.walkPath(square.row, square.col);
        if (!steps) return;
        controller.runAll(Array.from(steps, (letter) => kelvarin.letterCommand(letter)));
    }

    function perform(name) {
        if (actions[name])
            actions[name]();
        else
            controller.run(kelvarin[name]);
    }

    for (const element of document.querySelectorAll('button[data-command], button[data-action]')) {
        element.addEventListener(
            'click', () => perform(element.dataset.command ?? element.dataset.action));
    }
    listenToKeys(perform);
    listenToSwipes(board, perform, walk);

    // Progress: the fewest moves of each solved puzzle, and each puzzle's
    // position, written a moment after the last change and when the page
    // goes away.
    let saveTimer = 0;
    function save() {
        clearTimeout(saveTimer);
        saveTimer = 0;
        progress.save();
    }

    session.onChange((id) => {
        chooser.setCurrent(id);
        if (game.solved() && progress.recordSolved(id, game.historyPosition())) chooser.refresh();
        if (!saveTimer) saveTimer = setTimeout(save, 300);
    });
    addEventListener('pagehide', save);
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') save();
    });

    chooser.add(Array.from({length: kelvarin.BUILTIN_PUZZLE_COUNT}, (_, index) => {
        const number = index + 1;
        return {
            id: puzzleId({kind: 'builtin', number}),
            kind: 'builtin',
            label: `Puzzle ${number}`,
            ...kelvarin.builtinPuzzleSize(number),
            choose: () => session.show({kind: 'builtin', number}),
        };
    }));
    chooser.setCurrent(puzzleId(controller.source()));

    // The shipped collection: each puzzle is opened as a puzzle file is.
    async function openCollectionPuzzle(name) {
        const bytes = await fetchCollectionPuzzle(name);
        if (bytes) session.show({kind: 'collection', name, bytes});
    }

    fetch('collection.json').then((response) => response.json()).then(({puzzles}) => {
        chooser.add(puzzles.map(({name, width, height, moves, grade}) => ({
                                    id: puzzleId({kind: 'collection', name}),
                                    kind: 'collection',
                                    label: name.replace(/\.kvn$/, ''),
                                    width,
                                    height,
                                    grade,
                                    optimal: moves,
                                    choose: () => openCollectionPuzzle(name),
                                })));
        completion.update();
    });
    fetch('builtin-optimum.json').then((response) => response.json()).then((optimum) => {
        chooser.setOptimal(Object.entries(optimum).map(
            ([number, moves]) => [puzzleId({kind: 'builtin', number: Number(number)}), moves]));
        completion.update();
    });
    // The puzzle editor, beside Play.
    wireEditor({
        kelvarin,
        game,
        playDrawing: (name, bytes) => session.show({kind: 'file', name, bytes}, {moves: ''}),
    });
    // The page offline after this visit, once the board is up.
    if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').catch(
            () => {
                // Not over HTTPS or localhost, or refused: the page plays online only.
            });
    }
    document.documentElement.dataset.ready = 'true';
}
