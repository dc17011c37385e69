// Where the tests find what the build made.
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const repoRoot = fileURLToPath(new URL('../..', import.meta.url));
export const fixtures = fileURLToPath(new URL('./fixtures/', import.meta.url));
export const cliPath =
    process.env.KELVARIN_CLI ?? path.join(repoRoot, 'build/native/tools/cli/kelvarin-cli');
export const nodeModulePath = path.join(repoRoot, 'build/web-wasm/node/kelvarin-node.cjs');
export const nodeEditorPath = path.join(repoRoot, 'build/web-wasm/node/kelvarin-editor-node.cjs');
export const nodeSolverPath = path.join(repoRoot, 'build/web-wasm/node/kelvarin-solver-node.cjs');
export const pageDir = process.env.KELVARIN_PAGE_DIR ?? path.join(repoRoot, 'build/web');
