// The offline copy of the game: every file of one release in a cache named
// after that release. The build fills in the release and its files.
//
// A release's files carry their content's hash in their names, so a cached
// file is never stale; only the page (index.html) and this worker keep their
// names. A new release installs its cache beside the one playing and waits;
// when no page of the old one is open any more it takes over and deletes the
// old cache. Music is fetched by the game after its first frame: it is not
// part of the install, but kept as it arrives.
'use strict';
const RELEASE = '@release@';
const CACHE = 'quillsong-' + RELEASE;
const FILES = @files@;
const LATER = @later@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./', ...FILES])));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quillsong-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page by any of its addresses (with ?seed=, ?debug=1 ...) is the release's page.
  const isPage = request.mode === 'navigate' || url.pathname.endsWith('/index.html');
  const key = isPage ? './' : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, { ignoreSearch: isPage }).then((hit) => {
        if (hit) return hit;
        return fetch(request).then((response) => {
          const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
          if (response.ok && (isPage || LATER.includes(name) || FILES.includes(name))) cache.put(key, response.clone());
          return response;
        });
      }),
    ),
  );
});
