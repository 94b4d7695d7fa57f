// The page's service worker, where the page is served from a web host: every request goes to
// the network first, so that a new page is picked up as soon as it is there, and what came
// back is kept; without the network, what was kept answers.
'use strict';
const kept = 'countersink';
const files = ['./', 'countersink.webmanifest', 'icon.svg', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kept).then((cache) => cache.addAll(files)));
  self.skipWaiting();
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(kept).then((cache) => cache.put(event.request, copy)));
        }
        return response;
      })
      .catch(() => caches.match(event.request, {ignoreSearch: true})
        .then((response) => response || Response.error())));
});
