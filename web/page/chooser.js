// The puzzle chooser: the built-in puzzles and the shipped collection, each
// with its size, its grade (for the collection, as kelvarin-cli rate gives
// it), its optimal number of moves where known, and the player's fewest
// moves once solved.

function describe(entry, best) {
    const parts = [`${entry.width} \u00d7 ${entry.height}`];
    if (entry.grade !== undefined) parts.push(entry.grade);
    if (entry.optimal !== undefined) parts.push(`optimum ${entry.optimal}`);
    if (best !== undefined) parts.push(`solved in ${best}`);
    return parts.join(' \u00b7 ');
}

export class Chooser {
    constructor({builtinList, collectionList, collectionHeading, progress, choose}) {
        this.lists = {builtin: builtinList, collection: collectionList};
        this.collectionHeading = collectionHeading;
        this.progress = progress;
        this.choose = choose;
        this.entries = [];
        this.currentId = null;
    }

    // entry: { id, kind, label, width, height, grade?, optimal?, ... }
    add(entries) {
        for (const entry of entries) {
            const item = document.createElement('li');
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.puzzle = entry.id;
            const label = document.createElement('strong');
            label.textContent = entry.label;
            const details = document.createElement('span');
            button.append(label, document.createElement('br'), details);
            button.addEventListener('click', () => this.choose(entry));
            item.append(button);
            this.lists[entry.kind].append(item);
            this.entries.push({entry, button, details});
        }
        if (entries.some((entry) => entry.kind === 'collection')) {
            this.collectionHeading.hidden = false;
            this.lists.collection.hidden = false;
        }
        this.refresh();
    }

    // pairs of [id, optimal number of moves]
    setOptimal(pairs) {
        const optimal = new Map(pairs);
        for (const {entry} of this.entries) {
            if (optimal.has(entry.id)) entry.optimal = optimal.get(entry.id);
        }
        this.refresh();
    }

    optimal(id) { return this.entries.find(({entry}) => entry.id === id)?.entry.optimal; }

    // The first puzzle after the one with this id, in the chooser's order
    // and round to the start, that is not solved yet; undefined if none.
    nextUnsolved(id) {
        const count = this.entries.length;
        const from = this.entries.findIndex(({entry}) => entry.id === id);
        for (let step = 1; step <= count; step++) {
            const {entry} = this.entries[(from + step + count) % count];
            if (entry.id !== id && this.progress.best(entry.id) === undefined) return entry;
        }
        return undefined;
    }

    setCurrent(id) {
        if (id === this.currentId) return;
        this.currentId = id;
        this.refresh();
    }

    refresh() {
        for (const {entry, button, details} of this.entries) {
            const best = this.progress.best(entry.id);
            details.textContent = describe(entry, best);
            button.classList.toggle('solved', best !== undefined);
            button.classList.toggle('current', entry.id === this.currentId);
            if (entry.id === this.currentId)
                button.setAttribute('aria-current', 'true');
            else
                button.removeAttribute('aria-current');
        }
    }
}
