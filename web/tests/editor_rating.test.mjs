// The editor's rating module gives the measures and the grade that
// kelvarin-cli rate gives.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';
import {test} from 'node:test';

import {cliPath, nodeModulePath, repoRoot} from './paths.mjs';

const require = createRequire(import.meta.url);
const kelvarin = await require(nodeModulePath)();
const rating = await require(path.join(repoRoot, 'build/web-wasm/node/kelvarin-rating-node.cjs'))();

function builtinPosition(number) {
    const game = new kelvarin.WebGame();
    game.answerSelectPuzzle(number);
    game.runCommand(kelvarin.IDM_LOAD_BUILTIN);
    const {board, width, height, playerRow, playerCol} = game.state();
    game.delete();
    return {board: board.flat(), width, height, playerRow, playerCol};
}

// As the CLI prints them: shares and ratios to four places.
const rounded = (measures) => Object.fromEntries(Object.entries(measures).map(
    ([key, value]) => [key, typeof value === 'number' ? Math.round(value * 1e4) / 1e4 : value]));

test('built-in puzzles rate as kelvarin-cli rate rates them', () => {
    for (const number of [1, 2, 17]) {
        const cli = JSON.parse(execFileSync(
            cliPath, ['rate', '--builtin', String(number), '--threads', '1', '--json'],
            {encoding: 'utf8'}));
        const answer = rating.ratePosition(
            builtinPosition(number), {seconds: 60, memoryBytes: 1 << 30}, () => {});
        assert.equal(answer.outcome, 'solved', `built-in ${number}`);
        assert.deepEqual(rounded(answer.measures), cli.measures, `built-in ${number}`);
    }
});

test('a rating past its limit says which limit stopped it', () => {
    const answer =
        rating.ratePosition(builtinPosition(11), {seconds: 0.05, memoryBytes: 1 << 30}, () => {});
    assert.equal(answer.outcome, 'limit');
    assert.equal(answer.stop, 'time');
    assert.equal(answer.measures, null);
});
