// Work on the drawing in a Web Worker: whether it can be solved, decided
// by the solver (the fewest moves, a proof that there is no solution, or no
// answer within the limits), and its rating. A change to the drawing ends
// the work under way; a fresh worker is started at once, so that the next
// piece of work finds the worker's module loaded.

// Small enough that an answer comes while the author still looks, large
// enough for every built-in and collection puzzle.
const limits = {
    seconds: 20,
    memoryBytes: 1024 * 1024 * 1024
};

// Why a search stopped before an answer, by the worker's name for it.
export function stopText(stop) {
    const texts = {
        time: `${limits.seconds} s`,
        memory: `${limits.memoryBytes / 1024 ** 3} GiB of memory`,
        states: 'the positions it may store',
    };
    return texts[stop] ?? stop;
}
// A module's memory never shrinks: a worker that searched this long may
// hold much of the limit, and is replaced to give it back.
const longSearchSeconds = 1;

export const solverWorker = new URL('./solver_worker.js', import.meta.url);
export const ratingWorker = new URL('./editor_rating_worker.js', import.meta.url);

export class Prover {
    // answer(result | {progress} | {failed}); the result is the worker's.
    constructor(answer, workerUrl) {
        this.answer = answer;
        this.workerUrl = workerUrl;
        this.searches = 0;
        this.busy = false;
        this.worker = this.newWorker();
    }

    newWorker() {
        const worker = new Worker(this.workerUrl, {type: 'module'});
        worker.onmessage = ({data}) => this.answered(data);
        worker.onerror = (event) => {
            event.preventDefault();
            this.failed();
        };
        return worker;
    }

    prove(position) {
        this.cancel();
        this.busy = true;
        this.worker.postMessage({id: ++this.searches, position, limits});
    }

    // The worker cannot be interrupted inside a search, so it is replaced.
    cancel() {
        if (!this.busy) return;
        this.busy = false;
        this.worker.terminate();
        this.worker = this.newWorker();
    }

    failed() {
        if (!this.busy) return;
        this.busy = false;
        this.worker.terminate();
        this.worker = this.newWorker();
        this.answer({failed: true});
    }

    answered({id, progress, result, failed}) {
        if (!this.busy || id !== this.searches) return;
        if (failed) {
            this.failed();
        } else if (progress) {
            this.answer({progress});
        } else {
            this.busy = false;
            if (result.seconds > longSearchSeconds) {
                this.worker.terminate();
                this.worker = this.newWorker();
            }
            this.answer(result);
        }
    }

    stop() {
        this.cancel();
        this.worker.terminate();
    }
}
