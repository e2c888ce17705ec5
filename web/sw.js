// Keeps the game's files for offline play. The build stamps VERSION from the files' contents, so
// a new build installs a new cache and drops the old one.
'use strict';
const VERSION = 'dev';
const CACHE = 'spinrace-' + VERSION;
const FILES = ['./', 'index.html', 'spinrace.js', 'spinrace.wasm', 'spinrace.data',
  'manifest.webmanifest', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('spinrace-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first: the files of one version never change. The page's options (?seed=3) do not
// make another page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
