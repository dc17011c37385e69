// Starts the game's module as soon as it has arrived, while the page's
// other modules are still on their way.
import createKelvarin from './kelvarin.js';

export const kelvarinReady = createKelvarin();
