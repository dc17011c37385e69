// The browser edition: sets the game up, wires the page to it and brings
// back the last position.
import { kelvarinReady } from './boot.js';
import { BoardView } from './board_view.js';
import { Chooser } from './chooser.js';
import { Clipboard } from './clipboard.js';
import { Controller } from './controller.js';
import { setUpFiles } from './files.js';
import { Hints } from './hints.js';
import { listenToKeys, listenToSwipes } from './keys.js';
import { Notices } from './notices.js';
import { Progress, puzzleId } from './progress.js';
import { setUpSelectDialog } from './select_dialog.js';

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

const clipboard = new Clipboard(document.getElementById('clipboard-box'),
  (text) => controller.run(kelvarin.IDM_PASTE_SOLUTION, { clipboard: text }));
controller.onClipboardText = (text) => clipboard.write(text);

const openFile = (name, bytes, origin) => controller.openFile(name, bytes, origin);
const chooseFile = setUpFiles(document.getElementById('file-input'), openFile);
const selectBuiltin = (number) => controller.run(kelvarin.IDM_LOAD_BUILTIN, { select: number });
const showSelectDialog = setUpSelectDialog(document.getElementById('select-puzzle'), {
  accepted: (text) => kelvarin.acceptedPuzzleNumber(text),
  choose: selectBuiltin,
});

const chooser = new Chooser({
  builtinList: document.getElementById('builtin-list'),
  collectionList: document.getElementById('collection-list'),
  collectionHeading: document.getElementById('collection-heading'),
  progress,
  choose: (entry) => entry.choose(),
});

const button = (action) => document.querySelector(`button[data-action="${action}"]`);
const hints = new Hints({
  kelvarin,
  game,
  controller,
  status: document.getElementById('solver-status'),
  buttons: { playNext: button('play-next'), cancel: button('cancel-solver') },
});

const actions = {
  copy: () => controller.run(kelvarin.IDM_COPY_SOLUTION),
  paste: () => clipboard.paste(),
  select: showSelectDialog,
  open: chooseFile,
  hint: () => hints.hint(),
  solve: () => hints.solve(),
  'play-next': () => hints.playNext(),
  'cancel-solver': () => hints.cancel(),
};

function perform(name) {
  if (actions[name]) actions[name]();
  else controller.run(kelvarin[name]);
}

for (const button of document.querySelectorAll('button[data-command], button[data-action]')) {
  button.addEventListener('click', () => perform(button.dataset.command ?? button.dataset.action));
}
listenToKeys(perform);
listenToSwipes(document.getElementById('board'), perform);

// Progress: the fewest moves of each solved puzzle, and the last position,
// written a moment after the last change and when the page goes away.
let saveTimer = 0;
function rememberPosition() {
  clearTimeout(saveTimer);
  saveTimer = 0;
  const source = controller.source();
  progress.rememberPosition({
    source,
    bytes: source.kind === 'builtin' ? undefined : controller.openedFile.bytes,
    history: game.recordedHistory(),
    position: game.historyPosition(),
  });
}

controller.onChange(() => {
  const id = puzzleId(controller.source());
  chooser.setCurrent(id);
  if (game.solved() && progress.recordSolved(id, game.historyPosition())) chooser.refresh();
  if (!saveTimer) saveTimer = setTimeout(rememberPosition, 300);
});
addEventListener('pagehide', rememberPosition);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') rememberPosition();
});

// Sets the last puzzle up again and replays its recorded moves, then takes
// back those that were undone, so that Redo has them too.
function restore(last) {
  if (!last) return;
  const { source, history, position } = last;
  if (source.kind === 'builtin') selectBuiltin(source.number);
  else if (!openFile(source.name, last.bytes, source.kind)) return;
  if (!history) return;
  controller.run(kelvarin.IDM_PASTE_SOLUTION, { clipboard: history });
  for (let undo = game.historyPosition() - position; undo > 0; undo--) {
    controller.run(kelvarin.IDM_UNDO);
  }
}

view.hold();
restore(progress.lastPosition());
view.release();

chooser.add(Array.from({ length: kelvarin.BUILTIN_PUZZLE_COUNT }, (_, index) => {
  const number = index + 1;
  return {
    id: puzzleId({ kind: 'builtin', number }),
    kind: 'builtin',
    label: `Puzzle ${number}`,
    ...kelvarin.builtinPuzzleSize(number),
    choose: () => selectBuiltin(number),
  };
}));
chooser.setCurrent(puzzleId(controller.source()));
// The shipped collection: each puzzle is opened as a puzzle file is.
async function openCollectionPuzzle(name) {
  const response = await fetch(`puzzles/${encodeURIComponent(name)}`);
  if (response.ok) openFile(name, new Uint8Array(await response.arrayBuffer()), 'collection');
}

fetch('collection.json').then((response) => response.json()).then(({ puzzles }) => {
  chooser.add(puzzles.map(({ name, width, height, moves }) => ({
    id: puzzleId({ kind: 'collection', name }),
    kind: 'collection',
    label: name.replace(/\.kvn$/, ''),
    width,
    height,
    optimal: moves,
    choose: () => openCollectionPuzzle(name),
  })));
  chooser.setCurrent(puzzleId(controller.source()));
});
fetch('builtin-optimum.json').then((response) => response.json()).then((optimum) => {
  chooser.setOptimal(Object.entries(optimum).map(([number, moves]) =>
    [puzzleId({ kind: 'builtin', number: Number(number) }), moves]));
});
document.documentElement.dataset.ready = 'true';
