// The solver off the page's thread: one search at a time, for the position
// the page sends; the page ends a search by ending the worker. A module that
// fails to start, or stops in a search (out of memory), is reported, and the
// page then ends the worker too.
import createSolver from './kelvarin-solver.js';

const solver = createSolver();

onmessage = async ({data}) => {
    const {id, position, limits} = data;
    try {
        const module = await solver;
        const result = module.solvePosition(position, limits, (states, seconds) => {
            postMessage({id, progress: {states, seconds}});
        });
        postMessage({id, result});
    } catch (error) {
        postMessage({id, failed: String(error)});
    }
};
