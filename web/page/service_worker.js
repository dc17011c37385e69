// The page offline: every file of the page is kept in a cache of its
// version when the worker is installed, and served from there, so that
// after one visit the page loads and plays without the network. A new
// version of the page is a new worker (its list and version change), which
// keeps the new files beside the old and takes over for the next load.
// offlineVersion and offlineFiles are written above by the build.
const cacheName = `kelvarin-${offlineVersion}`;

addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        await cache.addAll(offlineFiles.map((file) => new Request(file, {cache: 'no-cache'})));
        await skipWaiting();
    })());
});

addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('kelvarin-') && name !== cacheName) await caches.delete(name);
        }
        await clients.claim();
    })());
});

// The page's own files from the cache (a page opened with a query as
// without); anything else from the network.
addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        const kept = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
        return kept ?? fetch(request);
    })());
});
