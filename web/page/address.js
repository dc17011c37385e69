// The page's address follows the puzzle shown, one history entry per
// puzzle, so that Back and Forward move between puzzles; a link opens the
// puzzle it names, at its moves when it carries some, or where the player
// left it. Share copies the link of the puzzle shown with the moves played.
import {linkFragment, linkUrl, parseLink, shownPuzzleState} from './links.js';
import {textToBytes} from './progress.js';
import {sourceOf} from './session.js';

// A collection entry's file, fetched; null when the site has none such.
export async function fetchCollectionPuzzle(name) {
    try {
        const response = await fetch(`puzzles/${encodeURIComponent(name)}`);
        return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
    } catch {
        return null;
    }
}

// The puzzle a link names as the session sets puzzles up, or null when the
// site has no such puzzle.
async function linkedPuzzle(puzzle, builtinCount) {
    if (puzzle.kind === 'builtin')
        return puzzle.number >= 1 && puzzle.number <= builtinCount ? puzzle : null;
    if (puzzle.kind === 'collection') {
        const bytes = await fetchCollectionPuzzle(puzzle.name);
        return bytes && {kind: 'collection', name: puzzle.name, bytes};
    }
    return {kind: 'file', name: puzzle.name, bytes: textToBytes(puzzle.text)};
}

const unknownLink = {
    caption: 'Link not opened.',
    text: 'The page\'s address names no puzzle this page has.',
};

// Opens the puzzle the address names; false when it names none (an
// address without a fragment) or one that could not be set up, which the
// page then says.
export async function openAddress({session, notices, builtinCount}) {
    if (location.hash.length <= 1) return false;
    const link = parseLink(location.hash);
    const puzzle = link && (await linkedPuzzle(link.puzzle, builtinCount));
    const shown = puzzle && session.show(puzzle, link.moves ? {moves: link.moves} : {});
    if (!shown) notices.note(unknownLink);
    return Boolean(shown);
}

// The link of the shown puzzle, as links.js writes it.
function shownPuzzle(session) {
    const source = sourceOf(session.id());
    if (source.kind !== 'file') return source;
    return {kind: 'text', text: session.text(), name: source.name};
}

export function followAddress({session, notices, builtinCount}) {
    let shownId = null;
    let opening = false;
    const fragmentOf = () => linkFragment(shownPuzzle(session));
    const showInAddress = () => {
        const id = session.id();
        if (opening || id === shownId) return;
        const fragment = fragmentOf();
        if (shownId === null || location.hash === fragment)
            history.replaceState(shownPuzzleState, '', fragment);
        else
            history.pushState(shownPuzzleState, '', fragment);
        shownId = id;
    };
    session.onChange(showInAddress);
    showInAddress();
    // Back, Forward, or a fragment typed into the address: the entry keeps
    // its place in the history, naming the puzzle then shown.
    addEventListener('popstate', async () => {
        if (opening || location.hash === fragmentOf()) return;
        opening = true;
        try {
            await openAddress({session, notices, builtinCount});
        } finally {
            opening = false;
        }
        shownId = session.id();
        if (location.hash !== fragmentOf())
            history.replaceState(shownPuzzleState, '', fragmentOf());
    });
    return {
        link: () => linkUrl(shownPuzzle(session), session.appliedMoves()),
    };
}
