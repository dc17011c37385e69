// The browser edition: sets the game up and draws the board, back at the
// last position, before the rest of the page is wired to it.
import {BoardView} from './board_view.js';
import {kelvarinReady} from './boot.js';
import {Controller} from './controller.js';
import {Notices} from './notices.js';
import {Progress} from './progress.js';

const kelvarin = await kelvarinReady;
const game = new kelvarin.WebGame();
const view = new BoardView(document.getElementById('board'), game);
const controller = new Controller({
    kelvarin,
    game,
    view,
    notices: new Notices(document.getElementById('notice')),
    titleElement: document.getElementById('title'),
});
const progress = new Progress(globalThis.localStorage);

const openFile = (name, bytes, origin) => controller.openFile(name, bytes, origin);
const selectBuiltin = (number) => controller.run(kelvarin.IDM_LOAD_BUILTIN, {select: number});

// Sets the last puzzle up again and replays its recorded moves, then takes
// back those that were undone, so that Redo has them too.
function restore(last) {
    if (!last) return;
    const {source, history, position} = last;
    if (source.kind === 'builtin')
        selectBuiltin(source.number);
    else if (!openFile(source.name, last.bytes, source.kind))
        return;
    if (!history) return;
    controller.run(kelvarin.IDM_PASTE_SOLUTION, {clipboard: history});
    for (let undo = game.historyPosition() - position; undo > 0; undo--) {
        controller.run(kelvarin.IDM_UNDO);
    }
}

view.hold();
restore(progress.lastPosition());
view.release();

const {wirePage} = await import('./wiring.js');
wirePage({kelvarin, game, view, controller, progress, openFile, selectBuiltin});
