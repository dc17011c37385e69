// The page's "Select Puzzle" dialog: a number from 1 to 18 sets that
// puzzle up; anything else empties the field, says why, and keeps the
// dialog open. Escape and the close box end it without a puzzle.

function why(typed, count) {
    const shown = typed.trim() === '' ? 'Nothing was typed' : `"${typed}" is not a puzzle number`;
    return `${shown}: type a whole number from 1 to ${count}.`;
}

export function setUpSelectDialog(dialog, {accepted, choose, count}) {
    const form = dialog.querySelector('form');
    const field = dialog.querySelector('#puzzle-number');
    const reason = dialog.querySelector('.why');
    form.addEventListener('submit', (event) => {
        event.preventDefault();
        const number = accepted(field.value);
        if (!number) {
            reason.textContent = why(field.value, count);
            field.value = '';
            field.focus();
            return;
        }
        dialog.close();
        choose(number);
    });
    const cancel = () => {
        dialog.close();
        choose(0);
    };
    dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        cancel();
    });
    dialog.querySelector('.close').addEventListener('click', cancel);
    return () => {
        field.value = '';
        reason.textContent = '';
        dialog.showModal();
        field.focus();
    };
}
