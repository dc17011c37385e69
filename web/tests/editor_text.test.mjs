// What the editor writes reads back through the game's reader to the same
// board: random drawings of every piece at every size up to 50 x 50, made
// with the editor's own drawing and written by the one file writer.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {boardSize, Drawing} from '../page/editor_model.js';
import {editorPieces, pieceCodes} from '../page/editor_pieces.js';

import {cliPath, nodeEditorPath} from './paths.mjs';

const kelvarin = await createRequire(import.meta.url)(nodeEditorPath)();
const pieces = editorPieces(kelvarin);
const codes = pieceCodes(pieces);

function random(seed) {
    let state = seed >>> 0;
    return (limit) => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return Math.floor((state / 2 ** 32) * limit);
    };
}

// The drawing as the editor hands it to the module, examined there.
function examine(module, drawing) {
    module.squares().set(drawing.squares);
    module.setSize(drawing.width, drawing.height);
    return module.examine();
}

test('every drawing up to 50 x 50 reads back as drawn', () => {
    const module = new kelvarin.WebDrawing();
    const next = random(17);
    const seen = new Set();
    for (let height = 1; height <= boardSize; height++) {
        for (let width = 1; width <= boardSize; width++) {
            const drawing = new Drawing(codes);
            drawing.load(Drawing.roomSquares(codes, width, height), width, height);
            const squares = width * height;
            for (let placed = Math.min(squares, 1 + next(squares)); placed > 0; placed--) {
                drawing.place(next(height), next(width), pieces[next(pieces.length)].code);
            }
            const row = next(height);
            const col = next(width);
            drawing.place(row, col, codes.player);
            const facts = examine(module, drawing);
            const where = `${width} x ${height}`;
            assert.equal(facts.readable, true, where);
            assert.deepEqual([facts.width, facts.height], [width, height], where);
            assert.deepEqual([facts.playerRow, facts.playerCol], [row, col], where);
            const read = module.readSquares();
            for (let index = 0; index < read.length; index++) {
                if (read[index] !== drawing.squares[index]) {
                    assert.fail(
                        `${where}: square ${index} drawn ${drawing.squares[index]}, ` +
                        `read ${read[index]}\n${facts.text}`);
                }
            }
            for (const code of drawing.squares.subarray(0, squares)) seen.add(code);
        }
    }
    assert.deepEqual([...seen].sort((a, b) => a - b), pieces.map((piece) => piece.code));
    module.delete();
});

test('a drawing without the player gets the reader\'s reason, as check gives it', () => {
    const module = new kelvarin.WebDrawing();
    const drawing = new Drawing(codes);
    drawing.load(Drawing.roomSquares(codes, 50, 50), 50, 50);
    drawing.place(3, 3, codes.player);
    drawing.place(3, 3, codes.floor);
    const facts = examine(module, drawing);
    assert.equal(facts.readable, false);
    assert.equal(facts.text.length, 51 * 50);
    const file = path.join(mkdtempSync(path.join(tmpdir(), 'kelvarin-drawing-')), 'empty.kvn');
    writeFileSync(file, facts.text, 'latin1');
    const check = spawnSync(cliPath, ['check', '--file', file, '--json'], {encoding: 'utf8'});
    assert.equal(facts.reason, JSON.parse(check.stdout).reason);
    module.delete();
});
