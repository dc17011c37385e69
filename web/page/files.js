// Open puzzle: a file from the file picker or dropped on the page.

export function setUpFiles(input, open) {
    const read = async (file) => open(file.name, new Uint8Array(await file.arrayBuffer()));
    input.addEventListener('change', () => {
        const file = input.files[0];
        input.value = '';
        if (file) read(file);
    });
    document.addEventListener('dragover', (event) => {
        if (!event.dataTransfer.types.includes('Files')) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
        const file = event.dataTransfer.files[0];
        if (!file) return;
        event.preventDefault();
        if (!document.querySelector('dialog[open]')) read(file);
    });
    return () => input.click();
}
