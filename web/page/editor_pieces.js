// The palette's pieces: the squares a puzzle file can hold, as the game's
// module lists them, each with the file's own character as its key.

const sideNames = {
    E: 'east',
    S: 'south',
    W: 'west',
    N: 'north'
};

function pieceName(piece) {
    if (piece.wall) return 'Wall';
    if (piece.player) return 'Player';
    const box = piece.large ?? piece.small;
    if (!box) return 'Floor';
    const size = piece.large ? 'large' : 'small';
    const name = `${box.marked ? 'marked ' : ''}${size} box open ${sideNames[box.open]}`;
    return name[0].toUpperCase() + name.slice(1);
}

export function editorPieces(kelvarin) {
    return kelvarin.editorPieces().map(
        (piece) => ({
            ...piece,
            name: pieceName(piece),
            key: piece.character,
            box: piece.large !== undefined || piece.small !== undefined,
        }));
}

// The codes the drawing needs by name.
export function pieceCodes(pieces) {
    const find = (test) => pieces.find(test).code;
    return {
        wall: find((piece) => piece.wall),
        player: find((piece) => piece.player),
        floor: find((piece) => !piece.wall && !piece.player && !piece.box),
    };
}
