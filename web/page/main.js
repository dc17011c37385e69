// The browser edition: sets the game up and draws the board, back at the
// last position, before the rest of the page is wired to it.
import {openAddress} from './address.js';
import {BoardView} from './board_view.js';
import {kelvarinReady} from './boot.js';
import {Controller} from './controller.js';
import {Notices} from './notices.js';
import {Progress} from './progress.js';
import {Session} from './session.js';

// What needs no game is set up while the wasm may still be on its way:
// on a slow line it arrives last.
const notices =
    new Notices(document.getElementById('notice'), document.getElementById('page-note'));
const progress = new Progress();

const kelvarin = await kelvarinReady;
const game = new kelvarin.WebGame();
const view = new BoardView(document.getElementById('board'), game);
const controller = new Controller({
    kelvarin,
    game,
    view,
    notices,
    titleElement: document.getElementById('title'),
});
const session = new Session({kelvarin, game, controller, view, progress});

// The puzzle the address names, else the one shown last.
view.hold();
const builtinCount = kelvarin.BUILTIN_PUZZLE_COUNT;
(await openAddress({session, notices, builtinCount})) || session.showLast() || session.changed();
view.release();

const {wirePage} = await import('./wiring.js');
wirePage({kelvarin, game, view, controller, notices, progress, session});
