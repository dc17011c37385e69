// Tap-to-walk's path: the fewest steps over empty floor, as the game's own
// step moves, and none where the player cannot walk.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {test} from 'node:test';

import {fixtures, nodeModulePath} from './paths.mjs';

const createKelvarin = createRequire(import.meta.url)(nodeModulePath);
const kelvarin = await createKelvarin();

// The fewest steps to each square over empty floor, counted here afresh.
function distances(state) {
    const {board, playerRow, playerCol, width, height} = state;
    const seen = new Map([[`${playerRow},${playerCol}`, 0]]);
    const queue = [[playerRow, playerCol]];
    while (queue.length) {
        const [row, col] = queue.shift();
        for (const [dr, dc] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) {
            const [r, c] = [row + dr, col + dc];
            if (r < 0 || c < 0 || r >= height || c >= width || board[r][c] !== 2) continue;
            if (seen.has(`${r},${c}`)) continue;
            seen.set(`${r},${c}`, seen.get(`${row},${col}`) + 1);
            queue.push([r, c]);
        }
    }
    return seen;
}

test('a walk is the fewest steps to the square, and only over empty floor', () => {
    const game = new kelvarin.WebGame();
    const text = readFileSync(path.join(fixtures, 'wide-room.kvn'), 'latin1');
    const builtin1 = () => {
        game.answerSelectPuzzle(1);
        game.runCommand(kelvarin.IDM_LOAD_BUILTIN);
    };
    for (const open of [builtin1, () => game.openFile('room.kvn', text)]) {
        open();
        const start = game.state();
        const reach = distances(start);
        for (let row = -1; row <= start.height; row++) {
            for (let col = -1; col <= start.width; col++) {
                const steps = game.walkPath(row, col);
                const expected = reach.get(`${row},${col}`);
                if (expected === undefined || expected === 0) {
                    assert.equal(steps, '', `${row}, ${col}`);
                    continue;
                }
                assert.equal(steps.length, expected, `${row}, ${col}`);
                assert.match(steps, /^[udlr]+$/);
                game.answerClipboard(steps);
                game.runCommand(kelvarin.IDM_PASTE_SOLUTION);
                const after = game.state();
                assert.deepEqual(
                    [after.playerRow, after.playerCol, after.historyPosition],
                    [row, col, start.historyPosition + expected]);
                game.runCommand(kelvarin.IDM_RESTART);
            }
        }
    }
    // From inside a box the player carries it: no walk.
    builtin1();
    game.answerClipboard('uld');
    game.runCommand(kelvarin.IDM_PASTE_SOLUTION);
    game.answerClipboard('');
    game.takeEffects();
    const inBox = game.state();
    assert.equal(inBox.historyPosition, 3);
    assert.notEqual(inBox.board[inBox.playerRow][inBox.playerCol], 1, 'the player is in a box');
    assert.equal(game.walkPath(1, 1), '');
    game.delete();
});
