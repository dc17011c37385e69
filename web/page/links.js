// The page's address names the puzzle shown: a built-in puzzle, an entry of
// the shipped collection, or a puzzle text itself, each optionally with
// moves to play from its start. The address lives in the fragment, so any
// static host serves the same page for every link.
//
//   #b=4                   built-in puzzle 4
//   #c=01.kvn&m=uldRR      collection entry 01.kvn, then the moves uldRR
//   #p=5.~.3-.~.H_C.~...   a puzzle text, optionally named with n=NAME.kvn
//
// A puzzle text is written one row at a time, rows joined by "~": "." is a
// wall, "-" floor, "_" the player, the box letters stand for themselves,
// and a count before a character repeats it. Moves use the game's letters,
// with counts the same way. Everything is left as it is in an address.

import {historyCapacity, isMoveLetter} from './move_text.js';

const textToLink = {
    '#': '.',
    '-': '-',
    ' ': '-',
    '@': '_'
};
const linkToText = {
    '.': '#',
    '-': '-',
    '_': '@'
};
const boxLetters = /^[a-hA-H]$/;
// Used for a puzzle text opened from a link that names none.
export const defaultLinkName = 'linked.kvn';

// "aaab" -> "3ab": runs of two characters stay as they are, being as short.
function packRuns(characters) {
    let packed = '';
    for (let start = 0; start < characters.length;) {
        let end = start + 1;
        while (end < characters.length && characters[end] === characters[start]) end++;
        const run = end - start;
        packed += run > 2 ? `${run}${characters[start]}` : characters[start].repeat(run);
        start = end;
    }
    return packed;
}

// The reverse of packRuns; null for text that is not such a string of the
// allowed characters (a count must be followed by one).
function unpackRuns(packed, allowed, limit) {
    let characters = '';
    for (const [, count, character] of packed.matchAll(/(\d*)(\D|$)/g)) {
        if (character === '') {
            if (count !== '') return null;
            break;
        }
        if (!allowed(character)) return null;
        const run = count === '' ? 1 : Number(count);
        if (run < 1 || characters.length + run > limit) return null;
        characters += character.repeat(run);
    }
    return characters;
}

// The rows of a puzzle file as the game reads them: carriage returns
// dropped, Ctrl-Z ending the file, a NUL ending its line, and no further
// line after a line end at the very end.
function puzzleRows(text) {
    let content = text.replace(/\r/g, '');
    const end = content.indexOf('\x1a');
    if (end >= 0) content = content.slice(0, end);
    const rows = content.split('\n');
    if (rows.length > 1 && content.endsWith('\n')) rows.pop();
    return rows.map((row) => {
        const nul = row.indexOf('\0');
        return nul >= 0 ? row.slice(0, nul) : row;
    });
}

// A puzzle file's text (a string of bytes as characters, or the bytes) as
// the compact form a link carries. Characters the game reads as floor
// become floor, so the link opens the same board.
export function encodePuzzleText(text) {
    const characters = typeof text === 'string' ? text : new TextDecoder('latin1').decode(text);
    return puzzleRows(characters)
        .map(
            (row) => packRuns(Array.from(
                row,
                (character) =>
                    boxLetters.test(character) ? character : textToLink[character] ?? '-')))
        .join('~');
}

// The puzzle text a link's compact form stands for, rows ending in a line
// end, or null when it is not one (more than 50 rows or 50 columns among them).
export function decodePuzzleText(encoded) {
    const rows = encoded.split('~');
    if (rows.length > 50) return null;
    let text = '';
    for (const row of rows) {
        const cells = unpackRuns(
            row, (character) => boxLetters.test(character) || character in linkToText, 50);
        if (cells === null) return null;
        text += Array.from(cells, (cell) => linkToText[cell] ?? cell).join('') + '\n';
    }
    return text;
}

export function encodeMoves(moves) { return packRuns(Array.from(moves)); }

export function decodeMoves(encoded, limit = historyCapacity) {
    return unpackRuns(encoded, isMoveLetter, limit);
}

// A puzzle's place in an address, moves optional:
//   {kind: 'builtin', number} | {kind: 'collection', name} | {kind: 'text', text, name?}
export function linkFragment(puzzle, moves = '') {
    const parts = [];
    if (puzzle.kind === 'builtin')
        parts.push(`b=${puzzle.number}`);
    else if (puzzle.kind === 'collection')
        parts.push(`c=${encodeURIComponent(puzzle.name)}`);
    else {
        parts.push(`p=${encodePuzzleText(puzzle.text)}`);
        if (puzzle.name && puzzle.name !== defaultLinkName)
            parts.push(`n=${encodeURIComponent(puzzle.name)}`);
    }
    if (moves) parts.push(`m=${encodeMoves(moves)}`);
    return `#${parts.join('&')}`;
}

// The whole address of a puzzle, on the page at pageUrl.
export function linkUrl(puzzle, moves = '', pageUrl = location.href) {
    const url = new URL(pageUrl);
    url.hash = linkFragment(puzzle, moves);
    return url.href;
}

function fragmentFields(fragment) {
    const fields = {};
    for (const field of fragment.replace(/^#/, '').split('&')) {
        const equals = field.indexOf('=');
        if (equals <= 0) continue;
        try {
            fields[field.slice(0, equals)] = decodeURIComponent(field.slice(equals + 1));
        } catch {
            return {};
        }
    }
    return fields;
}

// What an address's fragment names: {puzzle, moves}, with the puzzle as
// linkFragment takes it (a text already decoded), or null when it names
// no puzzle or names one wrongly.
export function parseLink(fragment) {
    const fields = fragmentFields(fragment);
    let puzzle;
    if (fields.b !== undefined) {
        if (!/^\d{1,3}$/.test(fields.b)) return null;
        puzzle = {kind: 'builtin', number: Number(fields.b)};
    } else if (fields.c !== undefined) {
        if (fields.c === '' || fields.c.includes('/')) return null;
        puzzle = {kind: 'collection', name: fields.c};
    } else if (fields.p !== undefined) {
        const text = decodePuzzleText(fields.p);
        if (text === null) return null;
        const name = fields.n || defaultLinkName;
        if (name.includes('/')) return null;
        puzzle = {kind: 'text', text, name};
    } else {
        return null;
    }
    const moves = fields.m === undefined ? '' : decodeMoves(fields.m);
    if (moves === null) return null;
    return {puzzle, moves};
}

// The page marks the history entries it writes itself with this state.
export const shownPuzzleState = {
    kelvarinShown: true
};

// Whether the page was opened from a link naming a puzzle: an address with
// such a fragment that is not one of the page's own history entries (which
// a reload keeps, state and all). Read as the page starts, before the page
// writes its own entry.
const fromLink = typeof location === 'object' && parseLink(location.hash) !== null &&
    history.state?.kelvarinShown !== true;

export function openedFromLink() { return fromLink; }
