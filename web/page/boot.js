// Starts the game's module with the wasm the page has been compiling since
// it began.
import createKelvarin from './kelvarin.js';

const compiled = globalThis.kelvarinWasm ??
    WebAssembly.compileStreaming(fetch(new URL('kelvarin.wasm', import.meta.url)));

export const kelvarinReady = createKelvarin({
    instantiateWasm(imports, receive) {
        compiled.then(
            (module) => WebAssembly.instantiate(module, imports)
                            .then((instance) => receive(instance, module)));
        return {};
    },
});
