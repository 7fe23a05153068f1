// The page's service worker: keeps one build of the page's files in a cache named after the
// build, so that after one visit the game starts without the network.
//
// A build is the set of files below with one version, a hash over their contents (the build
// writes both in). The page asks for every file as NAME?v=VERSION. This worker answers a file
// of its own version from its cache, a file of another version from the network (a new build
// the page already knows of), and the page itself (index.html) from the network first, so that
// a new build is played on the next visit, and from the cache when the network is gone.
// Installing caches the whole build before it takes over; taking over deletes every other
// build's cache: the cache never holds a mix of two builds.
const VERSION = '@PAGE_VERSION@';
const FILES = @PAGE_FILES@;
const PREFIX = 'closet-runner-';
const CACHE = PREFIX + VERSION;
// How long the page waits for the network before it starts from its cache.
const PAGE_TIMEOUT_MS = 4000;

const scope = new URL(self.registration.scope);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (name) => {
      const response = await fetch(new URL(name + '?v=' + VERSION, scope));
      if (!response.ok) throw new Error(name + ': ' + response.status);
      await cache.put(new URL(name, scope), response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function fromCache(name) {
  const cache = await caches.open(CACHE);
  return cache.match(new URL(name, scope));
}

async function page(request) {
  try {
    const network = fetch(request, { cache: 'no-cache' });
    const timeout = new Promise((_, reject) => setTimeout(() => reject(new Error('slow')), PAGE_TIMEOUT_MS));
    return await Promise.race([network, timeout]);
  } catch (e) {
    const cached = await fromCache('index.html');
    if (cached) return cached;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (request.mode === 'navigate' || name === 'index.html') {
    event.respondWith(page(request));
    return;
  }
  if (!FILES.includes(name)) return;
  const version = url.searchParams.get('v');
  if (version !== null && version !== VERSION) return;  // another build's: the network's
  event.respondWith(fromCache(name).then((cached) => cached || fetch(request)));
});
