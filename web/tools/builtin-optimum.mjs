// Writes web/page/builtin-optimum.json: the fewest moves that solve each
// built-in puzzle, as kelvarin-cli solve finds them. Run after a native build:
//   node web/tools/builtin-optimum.mjs
import {execFileSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';

import {cliPath} from '../tests/paths.mjs';

export const optimumFile = fileURLToPath(new URL('../page/builtin-optimum.json', import.meta.url));

export function builtinOptimum() {
    const moves = {};
    for (let number = 1; number <= 18; number++) {
        const args = ['solve', '--builtin', String(number), '--json'];
        const result = JSON.parse(execFileSync(cliPath, args, {encoding: 'utf8'}));
        if (result.outcome !== 'solved') throw new Error(`puzzle ${number}: ${result.outcome}`);
        moves[number] = result.moves;
    }
    return moves;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    writeFileSync(optimumFile, `${JSON.stringify(builtinOptimum(), null, 1)}\n`);
}
