// The page's service worker: keeps one build of the game for playing offline. Written at build
// time by scripts/web-service-worker, which fills in the build's version and files.
//
// A build lives in its own cache, named by its version: the game's own files are stored when this
// worker installs, the asset parts when the page first fetches them. A new build's worker installs
// beside the old one and takes over only once no page of the old build is open (no skipWaiting),
// and the parts' names carry their content's hash: a page never gets files of two builds. Only this
// build's own files, from this origin, are ever stored or answered here.

var VERSION = '@VERSION@';
var CORE = @CORE@;
var PARTS = @PARTS@;
var CACHE = 'brackenmaw-' + VERSION;

function ownFile(url) {
  if (url.origin !== self.location.origin) return null;
  var scope = new URL(self.registration.scope);
  if (url.pathname.indexOf(scope.pathname) !== 0) return null;
  var path = url.pathname.substring(scope.pathname.length);
  if (path === '' ) path = 'index.html';
  if (CORE.indexOf(path) >= 0 || PARTS.indexOf(path) >= 0) return path;
  return null;
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(CORE.map(function (path) { return new Request(path, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) {
      return key.indexOf('brackenmaw-') === 0 && key !== CACHE;
    }).map(function (key) { return caches.delete(key); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  // A visit to the page, with any query (?keep-aspect), is this build's page.
  var path = request.mode === 'navigate' ? (ownFile(url) ? 'index.html' : null) : ownFile(url);
  if (!path) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(path).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        if (response.ok && PARTS.indexOf(path) >= 0) cache.put(path, response.clone());
        return response;
      });
    });
  }));
});
