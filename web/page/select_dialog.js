// The page's "Select Puzzle" dialog: a number from 1 to 18 sets that
// puzzle up; anything else empties the field and keeps the dialog open.
// Escape does nothing; the close box ends it without a puzzle.

export function setUpSelectDialog(dialog, {accepted, choose}) {
    const form = dialog.querySelector('form');
    const field = dialog.querySelector('#puzzle-number');
    form.addEventListener('submit', (event) => {
        event.preventDefault();
        const number = accepted(field.value);
        if (!number) {
            field.value = '';
            field.focus();
            return;
        }
        dialog.close();
        choose(number);
    });
    dialog.addEventListener('cancel', (event) => event.preventDefault());
    dialog.querySelector('.close').addEventListener('click', () => {
        dialog.close();
        choose(0);
    });
    return () => {
        field.value = '';
        dialog.showModal();
        field.focus();
    };
}
