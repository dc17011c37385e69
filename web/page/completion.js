// The completion moment: whenever the position is solved, whatever led
// there (moves, a paste, Redo, the solver's next move), the page says so,
// with the moves against the proven fewest, and offers the next puzzle not
// yet solved. The game's own "Solved!" notice, after an arrow move, says
// the same.

export function describeSolved(moves, optimal) {
    if (optimal === undefined) return `Solved in ${moves} moves.`;
    if (moves <= optimal) return `Solved in ${moves} moves, the fewest possible.`;
    return `Solved in ${moves} moves; the fewest possible is ${optimal}.`;
}

const arrowCommands = ['IDM_MOVE_UP', 'IDM_MOVE_DOWN', 'IDM_MOVE_LEFT', 'IDM_MOVE_RIGHT'];

export function setUpCompletion({kelvarin, game, controller, session, chooser, notices, banner}) {
    const text = banner.querySelector('.what');
    const nextUnsolved = () => {
        const entry = chooser.nextUnsolved(session.id());
        if (entry) {
            entry.choose();
        } else {
            notices.show({
                caption: 'All solved',
                text: 'Every puzzle here is solved.',
                icon: 'information',
            });
        }
    };
    const solvedText = () => describeSolved(game.historyPosition(), chooser.optimal(session.id()));
    const update = () => {
        const solved = game.solved();
        banner.hidden = !solved;
        document.body.classList.toggle('solved', solved);
        if (solved) text.textContent = solvedText();
    };
    session.onChange(update);
    update();
    banner.querySelector('button').addEventListener('click', nextUnsolved);

    // The notice an arrow move brings when it leaves the puzzle solved.
    const arrows = new Set(arrowCommands.map((name) => kelvarin[name]));
    notices.decorate = () => {
        if (!arrows.has(controller.lastCommand) || !game.solved()) return undefined;
        return {extra: solvedText(), action: {label: 'Next unsolved', run: nextUnsolved}};
    };
    // update: for when the chooser learns the fewest moves.
    return {nextUnsolved, update};
}
