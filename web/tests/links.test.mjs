// The page's links: a puzzle text carried in an address opens the same
// board as the file it came from, and only well-formed links name a puzzle.
import assert from 'node:assert/strict';
import {readdirSync, readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {test} from 'node:test';

import {decodeMoves, decodePuzzleText, encodeMoves, encodePuzzleText, linkFragment, parseLink,} from '../page/links.js';

import {fixtures, nodeModulePath, repoRoot} from './paths.mjs';

const createKelvarin = createRequire(import.meta.url)(nodeModulePath);
const kelvarin = await createKelvarin();

function openedBoard(text) {
    const game = new kelvarin.WebGame();
    const loaded = game.openFile('a.kvn', text);
    const {width, height, board, playerRow, playerCol} = game.state();
    game.delete();
    return loaded && {width, height, board, playerRow, playerCol};
}

test('a puzzle text through a link opens the same board', () => {
    const files = [
        ...readdirSync(fixtures)
            .filter((name) => name.endsWith('.kvn'))
            .map((name) => path.join(fixtures, name)),
        path.join(repoRoot, 'puzzles', '01.kvn'),
        path.join(
            repoRoot, 'puzzles',
            readdirSync(path.join(repoRoot, 'puzzles'))
                .filter((name) => name.endsWith('.kvn'))
                .at(-1)),
    ];
    const texts = files.map((file) => readFileSync(file, 'latin1'));
    // What the reader treats specially: CR, Ctrl-Z, NUL, other characters,
    // empty lines, a last line with no line end, spaces for floor.
    texts.push(
        '#####\r\n#-@-#\r\n#####\r\n', '####\n#@x.  \n\n#hH\x1aignored', '###\0@@@\n#@#', '@');
    for (const text of texts) {
        const encoded = encodePuzzleText(text);
        assert.match(
            encoded, /^[0-9a-hA-H.\-_~]*$/, 'only characters an address keeps as they are');
        const decoded = decodePuzzleText(encoded);
        assert.deepEqual(openedBoard(decoded), openedBoard(text), JSON.stringify(text));
        assert.equal(decodePuzzleText(encodePuzzleText(decoded)), decoded);
    }
    assert.equal(encodePuzzleText('#####\n#---#\n#H@C#\n#---#\n#####\n'), '5.~.3-.~.H_C.~.3-.~5.');
});

test('links name each kind of puzzle, with moves, and refuse what is not one', () => {
    const text = '#####\n#---#\n#H@C#\n#---#\n#####\n';
    const cases = [
        [{kind: 'builtin', number: 4}, '', '#b=4'],
        [{kind: 'builtin', number: 12}, 'uuuldRR', '#b=12&m=3uldRR'],
        [{kind: 'collection', name: '01 b&c.kvn'}, '', '#c=01%20b%26c.kvn'],
        [{kind: 'text', text, name: 'linked.kvn'}, 'rr', '#p=5.~.3-.~.H_C.~.3-.~5.&m=rr'],
        [{kind: 'text', text, name: 'mine.kvn'}, '', '#p=5.~.3-.~.H_C.~.3-.~5.&n=mine.kvn'],
    ];
    for (const [puzzle, moves, fragment] of cases) {
        assert.equal(linkFragment(puzzle, moves), fragment);
        assert.deepEqual(parseLink(fragment), {puzzle, moves});
    }
    const long = 'udlrUDLRNSWE'.repeat(2500);
    assert.equal(decodeMoves(encodeMoves(long)), long);
    assert.equal(decodeMoves('30001u'), null, 'more moves than the history holds');
    for (const refused
             of ['', '#', '#x=1', '#b=', '#b=1x', '#c=', '#c=a/b.kvn', '#p=5x', '#p=3', '#p=51-',
                 `#p=${'-~'.repeat(50)}-`, '#b=1&m=uq', '#b=1&m=0u', '#b=1&m=3', '#c=%E0%A4%A']) {
        assert.equal(parseLink(refused), null, refused);
    }
});
