// Hint and Solve: the solver, in a Web Worker with a time limit, finds an
// optimal solution from the present position. Hint shows its first move;
// Solve shows every move that remains and plays them one by one on request.
// Where no optimal one is proven within the limits, a quick search finds a
// solution that is not proven shortest, and the page says so.
import {solverLimits} from './solver_limits.js';

// What a move of each kind does, before its direction.
const kindWords = {
    step: 'step',
    smallBox: 'carry the small box',
    largeBox: 'carry the large box'
};

// The letter as the game records it, and what it does.
function describeMove(kelvarin, letter) {
    const move = kelvarin.letterMove(letter);
    return `${letter}: ${kindWords[move.kind]} ${move.direction}`;
}

export class Hints {
    constructor({kelvarin, game, controller, status, buttons}) {
        this.kelvarin = kelvarin;
        this.game = game;
        this.controller = controller;
        this.status = status;
        this.buttons = buttons;
        this.worker = null;
        this.search = null;
        this.searches = 0;
        // The optimal solution from the position it was found for, and how
        // far along it the game has gone.
        this.plan = null;
        this.playing = false;
        controller.onChange(() => this.positionChanged());
    }

    // The board holds the whole position, the player's square included.
    positionKey() { return this.game.boardBytes().join(','); }

    positionChanged() {
        if (this.playing || (!this.plan && !this.search)) return;
        if (this.plan && this.plan.key !== this.positionKey()) this.forgetPlan();
        if (this.search && this.search.key !== this.positionKey()) {
            this.cancel('Search stopped: the position changed.');
        }
    }

    // A move off the plan: what was said of it no longer holds.
    forgetPlan() {
        this.plan = null;
        this.buttons.playNext.hidden = true;
        if (!this.search) this.show('', {});
    }

    hint() {
        this.withPlan((plan) => {
            const letter = plan.letters[plan.next];
            const quick = plan.optimal ? '' : ' (from a solution not proven shortest)';
            this.show(`Next move ${describeMove(this.kelvarin, letter)}${quick}`, {hint: letter});
        });
    }

    solve() { this.withPlan((plan) => this.showPlan(plan)); }

    playNext() {
        const plan = this.plan;
        if (!plan || plan.next >= plan.letters.length) return;
        this.playing = true;
        try {
            this.controller.run(this.kelvarin.letterCommand(plan.letters[plan.next]));
        } finally {
            this.playing = false;
        }
        plan.next++;
        plan.key = this.positionKey();
        this.showPlan(plan);
    }

    showPlan(plan) {
        const done = plan.letters.slice(0, plan.next);
        const left = plan.letters.slice(plan.next);
        this.buttons.playNext.hidden = left.length === 0;
        if (!left.length) {
            this.show(`Solved: ${done}`, {});
            return;
        }
        const quick = plan.optimal ? '' : ', not proven shortest';
        this.show(
            `${left.length} moves to go${quick}: ${left}${done ? ` (played: ${done})` : ''}`,
            {solution: left});
    }

    // Runs then(plan) with an optimal plan from here, searching if needed.
    withPlan(then) {
        if (this.game.solved()) {
            this.show('The puzzle is solved.', {});
            return;
        }
        if (this.plan && this.plan.key === this.positionKey()) {
            then(this.plan);
            return;
        }
        this.startSearch(then);
    }

    startSearch(then, quick = false) {
        this.cancel('');
        const id = ++this.searches;
        this.search = {id, key: this.positionKey(), then, quick};
        this.worker ??= this.newWorker();
        this.worker.postMessage({id, position: this.position(), limits: {...solverLimits, quick}});
        this.buttons.cancel.hidden = false;
        this.show(
            quick ? 'No optimal solution within the limits: searching for any solution...' :
                    'Searching for an optimal solution...',
            {searching: true});
    }

    position() {
        const {width, height, playerRow, playerCol} = this.game.solverPosition();
        return {board: Array.from(this.game.boardBytes()), width, height, playerRow, playerCol};
    }

    newWorker() {
        const worker = new Worker(new URL('./solver_worker.js', import.meta.url), {type: 'module'});
        worker.onmessage = ({data}) => this.answered(data);
        worker.onerror = (event) => {
            event.preventDefault();
            this.solverFailed();
        };
        return worker;
    }

    solverFailed() {
        this.endWorker();
        this.finishSearch();
        this.show('The solver stopped: it ran out of memory or failed.', {});
    }

    answered({id, progress, result, failed}) {
        const search = this.search;
        if (!search || search.id !== id) return;
        if (failed) {
            this.solverFailed();
            return;
        }
        if (progress) {
            const states = Math.round(progress.states).toLocaleString('en');
            this.show(
                `Searching... ${states} positions, ${progress.seconds.toFixed(1)} s`,
                {searching: true});
            return;
        }
        this.finishSearch();
        if (result.outcome === 'solved') {
            this.plan =
                {key: search.key, letters: result.solution, next: 0, optimal: result.optimal};
            search.then(this.plan);
        } else if (result.outcome === 'limit' && !search.quick && result.stop !== 'cancelled') {
            this.startSearch(search.then, true);
        } else if (result.outcome === 'unsolvable') {
            this.show('No solution from here: undo some moves or restart.', {unsolvable: true});
        } else {
            this.show(`No answer within the solver's limits (${result.stop}).`, {});
        }
    }

    finishSearch() {
        this.search = null;
        this.buttons.cancel.hidden = true;
    }

    endWorker() {
        this.worker?.terminate();
        this.worker = null;
    }

    // The worker cannot be interrupted inside a search, so it is ended.
    cancel(message = 'Search cancelled.') {
        if (!this.search) return;
        this.endWorker();
        this.finishSearch();
        this.show(message, {});
    }

    show(text, data) {
        this.status.textContent = text;
        for (const key of ['hint', 'solution', 'searching', 'unsolvable']) {
            if (data[key] === undefined)
                delete this.status.dataset[key];
            else
                this.status.dataset[key] = data[key];
        }
    }
}
