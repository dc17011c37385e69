// What the author needs to know of the drawing, shown as it changes: the
// facts of the puzzle the game reads from the drawing's file text, and
// whether it can be solved.

const unknown = '\u2014';

function boxesText({large, markedLarge, small, markedSmall}) {
    return `${large} large, ${markedLarge} marked large, ${small} small, ${
        markedSmall} marked small`;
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
        walls: facts.playerCanLeave ? 'Open: the player can walk out of the rectangle.' :
                                      'Closed around the player.',
        marked: facts.tooManyMarkedSmall ?
            `More marked small boxes (${markedSmall}) than marked large boxes (${markedLarge}).` :
            'No more marked small boxes than marked large ones.',
        solved: facts.startsSolved ? 'Yes: it starts solved.' : 'No.',
    };
}

const percent = (share) => `${Math.round(share * 100)}%`;
const grouped = (count) => Math.round(count).toLocaleString('en');

// The measures in the words kelvarin-cli rate prints them in.
function measureLines(m, nearDeadEndMoves) {
    return [
        `moves: ${m.moves} at the fewest, ${percent(m.walkingShare)} of them walking`,
        `box moves: ${m.boxMoves} at the fewest, ${percent(m.plainBoxShare)} carrying a plain ` +
            `box, ${m.boxEntries} into and ${m.boxExits} out of a large box`,
        `configurations: ${grouped(m.solvableConfigurations)} solvable of ${
            grouped(m.configurations)}, branching ${m.branching.toFixed(2)}`,
        `decisions: ${m.nonLosingPerDecision.toFixed(2)} non-losing box moves each, ${
            percent(m.oneOptionShare)} with only one, ${percent(m.losingShare)} of the options ` +
            'losing',
        `dead end: ${
            m.nearDeadEnd === null ? `none within ${nearDeadEndMoves} moves` :
                                     `reachable in ${m.nearDeadEnd} moves`}`,
        `room: ${percent(m.floorShare)} floor, ${percent(m.corridorShare)} of it one-wide, ${
            m.boxesPer10Floor.toFixed(
                1)} boxes per 10 floor squares, ${m.wallLines} rows or columns all wall`,
    ];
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

    // state: rating, rated, unrated or none; answer: the rating worker's.
    showRating(state, text, answer) {
        const element = this.values.rating;
        element.dataset.state = state;
        const measures = answer?.measures;
        element.querySelector('.grade').textContent =
            measures ? `${measures.grade} (score ${measures.score.toFixed(1)})` : text;
        const lines = measures ? measureLines(measures, answer.nearDeadEndMoves) : [];
        element.querySelector('.measures')
            .replaceChildren(...lines.map(
                (line) => Object.assign(document.createElement('li'), {textContent: line})));
        if (measures) {
            element.dataset.grade = measures.grade;
            element.dataset.score = measures.score;
        } else {
            delete element.dataset.grade;
            delete element.dataset.score;
        }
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
