// Keeps the browser build in the browser's cache so the game starts offline. The cache is named
// after the build (filled in by scripts/web/build); a new build replaces the old cache.
'use strict';
var CACHE = 'glyphora-@BUILD_VERSION@';
// What the page needs to start, kept when the worker installs.
var SHELL = [
  './',
  'index.html',
  'glyphora-page.js',
  'glyphora-data.js',
  'glyphora.js',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];
// The build's large files. On a first visit the page downloads them through this worker, which
// keeps that download; a new build's worker (the page runs from the old copy) fetches them itself.
var LARGE = ['glyphora.data', 'glyphora.wasm'];
var FILES = SHELL.concat(LARGE);
// The build's files always come from the server, never from the browser's HTTP cache: a host that
// lets the browser keep them for a while would otherwise mix a new build's files with an old one's.
function fresh(name) { return new Request(name, { cache: 'no-cache' }); }
// Files being written into the cache from a download the page is reading: name -> promise.
var storing = {};

self.addEventListener('install', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    var update = names.some(function (name) { return name.indexOf('glyphora-') === 0 && name !== CACHE; });
    return caches.open(CACHE).then(function (cache) { return cache.addAll((update ? FILES : SHELL).map(fresh)); });
  }).then(function () {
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

// A build file from the network, kept in the cache as the page reads it.
function fetchAndKeep(event, cache, name) {
  return fetch(fresh(event.request.url)).then(function (response) {
    if (response.status === 200) {
      var stored = cache.put(name, response.clone()).catch(function (error) {
        console.warn('[warn] web: ' + name + ' was not kept offline: ' + error);
      }).then(function () { delete storing[name]; });
      storing[name] = stored;
      event.waitUntil(stored);
    }
    return response;
  });
}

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
    return cache.match(name).then(function (cached) { return cached || fetchAndKeep(event, cache, name); });
  }));
});

// The page's game runs: fetch what the cache still lacks (a page that started without this
// worker), after the downloads being kept.
self.addEventListener('message', function (event) {
  if (event.data !== 'glyphora-keep-all') return;
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (name) {
      return Promise.resolve(storing[name]).then(function () { return cache.match(name); }).then(function (found) {
        return found || cache.add(fresh(name));
      });
    }));
  }));
});
