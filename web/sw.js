// Keeps the browser build in the browser's cache so the game starts offline. The cache is named
// after the build (filled in by scripts/web/build); a new build replaces the old cache.
'use strict';
var CACHE = 'glyphora-@BUILD_VERSION@';
var FILES = [
  './',
  'index.html',
  'glyphora-page.js',
  'glyphora-data.js',
  'glyphora.js',
  'glyphora.wasm',
  'glyphora.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('glyphora-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's files come from the cache; everything else (the game-data exchange, the settings
// file) goes to the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (name === null) return;
  if (name === '') name = './';
  if (FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (cached) { return cached || fetch(request); });
  }));
});
