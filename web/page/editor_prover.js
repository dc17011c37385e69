// Whether the drawing can be solved, decided by the solver in its Web
// Worker: the fewest moves, a proof that there is no solution, or no
// answer within the limits. A change to the drawing ends the search under
// way; a fresh worker is started at once, so that the next search finds
// the solver's module loaded.

// Small enough that an answer comes while the author still looks, large
// enough for every built-in and collection puzzle.
export const proofLimits = {
    seconds: 20,
    memoryBytes: 512 * 1024 * 1024
};

export class Prover {
    // answer({outcome, moves, solution, stop, states, seconds} | {progress} | {failed})
    constructor(answer, workerUrl = new URL('./solver_worker.js', import.meta.url)) {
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
        this.worker.postMessage({id: ++this.searches, position, limits: proofLimits});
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
            this.answer(result);
        }
    }

    stop() {
        this.cancel();
        this.worker.terminate();
    }
}
