// The worker's solver module: optimal solutions of as many moves as
// kelvarin-cli solve finds, which the game's module accepts.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {test} from 'node:test';

import {builtinOptimum, optimumFile} from '../tools/builtin-optimum.mjs';

import {cliPath, fixtures, nodeModulePath, nodeSolverPath} from './paths.mjs';

const require = createRequire(import.meta.url);
const kelvarin = await require(nodeModulePath)();
const solver = await require(nodeSolverPath)();
const limits = {
    seconds: 60,
    memoryBytes: 1 << 30
};

function cliSolve(number, script) {
    const args = ['solve', '--builtin', String(number), '--script', script, '--json'];
    return JSON.parse(execFileSync(cliPath, args, {encoding: 'utf8'}));
}

function position(game) {
    const {board, width, height, playerRow, playerCol} = game.state();
    return {board: board.flat(), width, height, playerRow, playerCol};
}

function builtin(number, script) {
    const game = new kelvarin.WebGame();
    game.answerSelectPuzzle(number);
    game.runCommand(kelvarin.IDM_LOAD_BUILTIN);
    for (const letter of script) game.runCommand(kelvarin.letterCommand(letter));
    return game;
}

test('every built-in puzzle is solved in the fewest moves, from the start and on the way', () => {
    for (let number = 1; number <= kelvarin.BUILTIN_PUZZLE_COUNT; number++) {
        const expected = cliSolve(number, '');
        const optimal = expected.solution;
        // Part of the way along an optimal solution, and once off it.
        for (const script
                 of ['', optimal.slice(0, optimal.length >> 1), optimal.slice(0, 3) + 'udlr']) {
            const game = builtin(number, script);
            const result = solver.solvePosition(position(game), limits, () => {});
            assert.equal(result.outcome, 'solved', `puzzle ${number} after "${script}"`);
            assert.equal(
                result.moves, cliSolve(number, script).moves, `puzzle ${number} after "${script}"`);
            game.answerClipboard(result.solution);
            game.runCommand(kelvarin.IDM_PASTE_SOLUTION);
            assert.equal(game.solved(), true);
            assert.equal(game.historyPosition(), game.state().history.length);
            game.delete();
        }
    }
});

test('a quick search answers a solution that replays, not said to be optimal', () => {
    for (const number of [6, 11]) {
        const game = builtin(number, '');
        const proven = solver.solvePosition(position(game), limits, () => {});
        assert.equal(proven.optimal, true);
        const quick = solver.solvePosition(position(game), {...limits, quick: true}, () => {});
        assert.equal(quick.outcome, 'solved');
        assert.equal(quick.optimal, false);
        assert.ok(quick.moves >= proven.moves, `puzzle ${number}`);
        game.answerClipboard(quick.solution);
        game.runCommand(kelvarin.IDM_PASTE_SOLUTION);
        assert.equal(game.solved(), true);
        game.delete();
    }
});

test('a search stops at its time limit', () => {
    const game = new kelvarin.WebGame();
    // A wide room of boxes, far too much for a third of a second.
    const room = readFileSync(path.join(fixtures, 'wide-room.kvn'));
    assert.equal(game.openFile('wide-room.kvn', room), true);
    let reports = 0;
    const result =
        solver.solvePosition(position(game), {seconds: 0.3, memoryBytes: 1 << 30}, () => {
            reports++;
        });
    assert.equal(result.outcome, 'limit');
    assert.equal(result.stop, 'time');
    assert.equal(result.solution, '');
    assert.ok(reports >= 1, 'progress reported');
    game.delete();
});

test('the chooser\'s optimal moves of the built-in puzzles are kelvarin-cli solve\'s', () => {
    assert.deepEqual(JSON.parse(readFileSync(optimumFile, 'utf8')), builtinOptimum());
});
