// The game's move letters (lower case a step, upper case a step that moves a
// box, compass letters the forms a pasted solution may also use) and the
// number of moves its history holds, as the game module has them.
export const historyCapacity = 30000;

export const isMoveLetter = (character) => /^[udlrUDLRNSWE]$/.test(character);

export const isMoveText = (text) => /^[udlrUDLRNSWE]*$/.test(text);
