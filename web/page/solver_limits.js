// The limits of the page's Hint and Solve searches, read afresh for each
// search, so that a test can shrink them to see what the page does when a
// proof runs out of them.

const GiB = 1024 * 1024 * 1024;
// Half the memory the device says it has (the browser tells at most 8 GiB),
// at least 1 GiB and at most 3 GiB of the 4 GiB the module can address.
const deviceGiB = globalThis.navigator?.deviceMemory ?? 2;

export const solverLimits = {
    seconds: 30,
    memoryBytes: Math.min(3, Math.max(1, deviceGiB / 2)) * GiB,
};
