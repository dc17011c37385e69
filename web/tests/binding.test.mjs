// The wasm module against kelvarin-cli: the same scripts of moves, undo,
// redo, restart and reload give the same game.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {cliPath, fixtures, nodeModulePath, pageDir, repoRoot} from './paths.mjs';

const createKelvarin = createRequire(import.meta.url)(nodeModulePath);
const kelvarin = await createKelvarin();

const scriptCommands = {
    '<': kelvarin.IDM_UNDO,
    '>': kelvarin.IDM_REDO,
    '^': kelvarin.IDM_RESTART,
    '~': kelvarin.IDM_RELOAD,
};

// The script as the player would type it: move letters are arrow keys.
function runScript(game, script) {
    for (const character of script) {
        const command = scriptCommands[character] ?? kelvarin.letterCommand(character);
        if (command) game.runCommand(command);
    }
    game.takeEffects();
}

function cliGame(source, script) {
    const args = ['run', ...source, '--script', script, '--json'];
    return JSON.parse(execFileSync(cliPath, args, {encoding: 'utf8'}));
}

function gameJson(game) {
    const {currentPuzzle, puzzleFilePath, ...json} = game.state();
    return json;
}

// Mostly moves, with every command mixed in, the same on every run.
function scriptOf(seed, length) {
    const alphabet = 'udlr'.repeat(14) + 'UDLRNSWE<<<>>^~x ';
    let state = seed;
    let script = '';
    for (let i = 0; i < length; i++) {
        state = (state * 1103515245 + 12345) % 2147483648;
        script += alphabet[state % alphabet.length];
    }
    return script;
}

function gameWithBuiltin(number) {
    const game = new kelvarin.WebGame();
    game.answerSelectPuzzle(number);
    game.runCommand(kelvarin.IDM_LOAD_BUILTIN);
    game.takeEffects();
    return game;
}

function gameWithFile(file) {
    const game = new kelvarin.WebGame();
    assert.equal(game.openFile(path.basename(file), readFileSync(file)), true);
    game.takeEffects();
    return game;
}

const cuts = [40, 150, 400];

function checkScripts(source, newGame, seed) {
    const script = scriptOf(seed, cuts.at(-1));
    for (const cut of cuts) {
        const game = newGame();
        runScript(game, script.slice(0, cut));
        assert.deepEqual(gameJson(game), cliGame(source, script.slice(0, cut)), `after ${cut}`);
        game.delete();
    }
}

test('every built-in puzzle plays as kelvarin-cli plays it', () => {
    for (let number = 1; number <= kelvarin.BUILTIN_PUZZLE_COUNT; number++) {
        checkScripts(['--builtin', String(number)], () => gameWithBuiltin(number), number);
    }
});

test('the solution of puzzle 1 solves it, through the arrow commands', () => {
    const game = gameWithBuiltin(1);
    runScript(game, 'uldrr');
    assert.deepEqual(gameJson(game), cliGame(['--builtin', '1'], 'uldrr'));
    assert.equal(game.state().solved, true);
    game.delete();
});

const bigPuzzle = (() => {
    const rows = Array.from(
        {length: 50},
        (_, row) => Array
                        .from(
                            {length: 50},
                            (_, col) => {
                                if (row === 0 || row === 49 || col === 0 || col === 49) return '#';
                                if (row === 25 && col === 25) return '@';
                                return 'abcdefghABCDEFGH--------'[(row * 7 + col * 3) % 24];
                            })
                        .join(''));
    const dir = mkdtempSync(path.join(tmpdir(), 'kelvarin-web-'));
    const file = path.join(dir, 'big.kvn');
    writeFileSync(file, rows.join('\n') + '\n');
    return file;
})();

test('puzzle files play as kelvarin-cli plays them, reload included', () => {
    const files = ['crlf-boxes.kvn', 'ragged.kvn'].map((name) => path.join(fixtures, name));
    files.push(bigPuzzle);
    files.forEach((file, index) => {
        checkScripts(['--file', file], () => gameWithFile(file), 100 + index);
    });
});

test('a pasted text replays as the script of its letters', () => {
    const game = gameWithBuiltin(7);
    const text = scriptOf(7, 500).replace(/[<>^~]/g, '');
    game.answerClipboard(text);
    game.runCommand(kelvarin.IDM_PASTE_SOLUTION);
    const effects = game.takeEffects();
    assert.equal(effects.repaints, text.length);
    assert.deepEqual(effects.notices, []);
    assert.deepEqual(gameJson(game), cliGame(['--builtin', '7'], text));
    game.delete();
});

test('an answer serves one command only', () => {
    const game = gameWithBuiltin(3);
    game.answerClipboard('u');
    game.runCommand(kelvarin.IDM_UNDO);
    game.runCommand(kelvarin.IDM_PASTE_SOLUTION);
    game.answerSelectPuzzle(5);
    game.runCommand(kelvarin.IDM_NEXT);
    game.runCommand(kelvarin.IDM_LOAD_BUILTIN);
    assert.equal(game.title(), 'Kelvarin [Built-in Puzzle # 4] [5 x 5] (0 moves)');
    game.delete();
});

test('a file that does not load keeps the game and the text Reload reads', () => {
    const good = readFileSync(path.join(fixtures, 'crlf-boxes.kvn'));
    const bad = readFileSync(path.join(fixtures, 'no-player.kvn'));
    const game = new kelvarin.WebGame();
    assert.equal(game.openFile('same.kvn', good), true);
    runScript(game, 'rr');
    const before = gameJson(game);
    assert.equal(game.openFile('same.kvn', bad), false);
    const effects = game.takeEffects();
    assert.deepEqual(
        effects.notices, [{
            text: 'The puzzle file\nsame.kvn\ncannot be loaded.\n\nThe puzzle has no player ("@").',
            caption: 'Puzzle not loaded',
            icon: 'warning',
        }]);
    assert.equal(effects.repaints, 0);
    assert.deepEqual(gameJson(game), before);
    game.runCommand(kelvarin.IDM_RELOAD);
    assert.equal(game.title(), 'Kelvarin [same.kvn] [7 x 5] (0 moves)');
    assert.equal(game.state().board[1][1], 1);
    game.delete();
});

// The module keeps the opened files itself; the game reads them through
// the C library in pieces, and may stop before the end.
test('a kept file reads whole across many reads, and up to where the game stops', () => {
    const plain = readFileSync(path.join(fixtures, 'crlf-boxes.kvn'), 'latin1');
    const opened = gameWithFile(path.join(fixtures, 'crlf-boxes.kvn'));
    const board = opened.state().board;
    opened.delete();
    const tooLarge = 'The file is too large to be a puzzle.';
    const cases = [
        ['each line past its NUL', plain.replaceAll('\r\n', `\0${'x'.repeat(3000)}\r\n`), null],
        ['past its end-of-file byte', `${plain}\x1a${'#'.repeat(20000)}`, null],
        ['over a mebibyte', `${plain}${'\r'.repeat(1 << 20)}`, tooLarge],
    ];
    for (const [what, text, notice] of cases) {
        const game = new kelvarin.WebGame();
        assert.equal(game.openFile('read.kvn', Buffer.from(text, 'latin1')), !notice, what);
        const effects = game.takeEffects();
        if (notice)
            assert.match(effects.notices[0].text, new RegExp(`${notice}$`), what);
        else
            assert.deepEqual(game.state().board, board, what);
        game.delete();
    }
});

test('a name the game cannot keep is refused before reading, with the reason', () => {
    const game = new kelvarin.WebGame();
    const before = game.state();
    const longName = `${'n'.repeat(kelvarin.PUZZLE_PATH_CAPACITY)}.kvn`;
    const noName = 'is no file\'s own name: it is empty, holds a /, or is . or ..';
    const reasons = [
        [longName, 'is longer than 259 bytes.'],
        [`${'n'.repeat(252)}.kvn`, 'is longer than 255 bytes, the most a file name holds.'],
        ['', noName],
        ['a/b.kvn', noName],
        ['..', noName],
        ['.', noName],
    ];
    for (const [name, reason] of reasons) {
        assert.equal(
            game.openFile(name, readFileSync(path.join(fixtures, 'crlf-boxes.kvn'))), false);
        const effects = game.takeEffects();
        assert.deepEqual(
            effects.notices, [{
                text: `The name of the file\n${name}\n${reason}`,
                caption: 'File not opened',
                icon: 'warning',
            }],
            name);
        assert.equal(effects.repaints, 0);
        assert.deepEqual(game.state(), before);
    }
    game.delete();
});

test('a name with a NUL is refused before loading, the game kept as the answer says', () => {
    const game = new kelvarin.WebGame();
    const before = game.state();
    const title = game.title();
    assert.equal(
        game.openFile('a.kvn\0zz', readFileSync(path.join(fixtures, 'crlf-boxes.kvn'))), false);
    const effects = game.takeEffects();
    assert.deepEqual(
        effects.notices, [{
            text:
                'The name of the file\na.kvn\\0zz\nholds a NUL character, which no file name can hold.',
            caption: 'File not opened',
            icon: 'warning',
        }]);
    assert.equal(effects.repaints, 0);
    assert.deepEqual(game.state(), before);
    assert.equal(game.title(), title);
    // Nothing was kept under the name's part before the NUL.
    game.runCommand(kelvarin.IDM_RELOAD);
    assert.equal(game.title(), title);
    game.delete();
});

test('letterMove names the kind and the direction of each history letter', () => {
    const named = [...'udlrUDLRNSWE'].map((letter) => {
        const move = kelvarin.letterMove(letter);
        return `${letter} ${move.kind} ${move.direction}`;
    });
    assert.deepEqual(named, [
        'u step up',
        'd step down',
        'l step left',
        'r step right',
        'U smallBox up',
        'D smallBox down',
        'L smallBox left',
        'R smallBox right',
        'N largeBox up',
        'S largeBox down',
        'W largeBox left',
        'E largeBox right',
    ]);
    for (const other of ['x', '', 'uu', '<', 'n'])
        assert.equal(kelvarin.letterMove(other), undefined);
});

test('the "Select Puzzle" field takes 1 to 18 only', () => {
    const cases = [
        ['1', 1], ['18', 18], [' 7 ', 7], ['007', 7], ['0', 0], ['19', 0], ['', 0], ['   ', 0],
        ['abc', 0], ['1a', 0], ['-1', 0], ['+3', 0], ['1.5', 0], ['4294967297', 0]
    ];
    for (const [text, accepted] of cases) {
        assert.equal(kelvarin.acceptedPuzzleNumber(text), accepted, JSON.stringify(text));
    }
});

test('the page carries the shipped collection without its solutions, or an empty one', () => {
    const shipped = path.join(repoRoot, 'puzzles', 'index.json');
    const carried = JSON.parse(readFileSync(path.join(pageDir, 'collection.json'), 'utf8'));
    if (!existsSync(shipped)) {
        assert.deepEqual(carried, {puzzles: []});
        return;
    }
    const withoutSolutions = JSON.parse(readFileSync(shipped, 'utf8'));
    for (const entry of withoutSolutions.puzzles) delete entry.solution;
    assert.deepEqual(carried, withoutSolutions);
    assert.doesNotMatch(readFileSync(path.join(pageDir, 'collection.json'), 'utf8'), /solution/);
    for (const {name} of carried.puzzles) {
        assert.deepEqual(
            readFileSync(path.join(pageDir, 'puzzles', name)),
            readFileSync(path.join(repoRoot, 'puzzles', name)), name);
    }
});
