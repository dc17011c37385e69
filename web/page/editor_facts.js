// What the author needs to know of the drawing, shown as it changes: the
// facts of the puzzle the game reads from the drawing's file text, and
// whether it can be solved.

const unknown = '\u2014';

function boxesText({large, markedLarge, small, markedSmall}) {
    return `${large} large, ${markedLarge} marked large, ${small} small, ${markedSmall} marked small`;
}

function factTexts(facts) {
    if (!facts.readable) {
        return {
            reader: `Not read: ${facts.reason}`,
            size: unknown,
            boxes: unknown,
            walls: unknown,
            marked: unknown,
            solved: unknown,
        };
    }
    const {markedSmall, markedLarge} = facts.boxes;
    return {
        reader: 'The game reads it.',
        size: `${facts.width} x ${facts.height}`,
        boxes: boxesText(facts.boxes),
        walls: facts.playerCanLeave ? 'Open: the player can walk out of the rectangle.'
                                    : 'Closed around the player.',
        marked: facts.tooManyMarkedSmall
            ? `More marked small boxes (${markedSmall}) than marked large boxes (${
                  markedLarge}).`
            : 'No more marked small boxes than marked large ones.',
        solved: facts.startsSolved ? 'Yes: it starts solved.' : 'No.',
    };
}

export class FactsView {
    constructor(list) {
        this.list = list;
        this.values = {};
        for (const element of list.querySelectorAll('[data-fact]'))
            this.values[element.dataset.fact] = element;
    }

    show(facts) {
        for (const [fact, text] of Object.entries(factTexts(facts))) {
            this.values[fact].textContent = text;
        }
        this.values.reader.dataset.readable = facts.readable;
        this.values.walls.dataset.open = Boolean(facts.playerCanLeave);
        this.values.marked.dataset.tooMany = Boolean(facts.tooManyMarkedSmall);
    }

    // verdict: searching, solvable, unsolvable, unknown or none.
    showProof(verdict, text, numbers = {}) {
        const element = this.values.proof;
        element.textContent = text;
        element.dataset.verdict = verdict;
        for (const key of ['moves', 'boxMoves']) {
            if (numbers[key] === undefined)
                delete element.dataset[key];
            else
                element.dataset[key] = numbers[key];
        }
    }
}
