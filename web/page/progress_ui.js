// What the page shows of the progress record: one quiet line while progress
// cannot be kept, a notice when a damaged record was set aside, and the
// export and import of the record as a file.

const problems = {
    refused: 'Progress is not kept: the browser does not let this page store it.',
    full: 'Progress is not kept: the browser\'s storage for this page is full.',
    trimmed: 'The browser\'s storage for this page is full: the solved puzzles are kept, ' +
        'and only the latest positions.',
};

export function setUpProgressUi({progress, notices, statusLine, importInput}) {
    const showProblem = () => {
        statusLine.textContent = problems[progress.problem] ?? '';
        statusLine.hidden = !progress.problem;
    };
    progress.onChange(showProblem);
    showProblem();
    if (progress.setAside) {
        notices.note({
            caption: 'Progress set aside.',
            text: 'The saved progress was damaged. What could be read of it is kept; ' +
                `the damaged record is kept in this browser under the key ${progress.setAside}`,
        });
    }

    importInput.addEventListener('change', async () => {
        const file = importInput.files[0];
        importInput.value = '';
        if (!file) return;
        const imported = progress.importText(await file.text());
        notices.show(
            imported ? {
                caption: 'Progress imported',
                text: `${file.name} is merged with the progress here.`,
                icon: 'information'
            } :
                       {
                           caption: 'Progress not imported',
                           text: `${file.name}\nis not a Kelvarin progress file.`,
                           icon: 'warning'
                       });
    });

    return {
        exportProgress() {
            const blob = new Blob([progress.exportText()], {type: 'application/json'});
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = 'kelvarin-progress.json';
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
        },
        importProgress: () => importInput.click(),
    };
}
