// The rating off the page's thread, as the solver's worker runs the solver:
// one rating at a time, for the position the page sends; the editor ends a
// rating by ending the worker.
import createRating from './kelvarin-rating.js';

const rating = createRating();

onmessage = async ({data}) => {
    const {id, position, limits} = data;
    try {
        const module = await rating;
        const result = module.ratePosition(position, limits, (states, seconds) => {
            postMessage({id, progress: {states, seconds}});
        });
        postMessage({id, result});
    } catch (error) {
        postMessage({id, failed: String(error)});
    }
};
