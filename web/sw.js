// The game's service worker: keeps one whole build of the page's files in a cache
// of its own, so the game starts with the network gone after a first visit.
// tools/web/stamp_site.py writes the build's id and its files (with their SHA-256)
// into the copy that is served; this file is the template.
//
// The page is fetched network first: a new build served since the last visit is
// played on the very next visit, and the cached page only stands in when the
// network fails or is too slow. The engine's files (script, wasm, data) are asked
// for with the build id in their URL ("?v=<build>"), so a page only ever gets the
// engine of its own build: from this cache when it is that build, else from the
// network. A new worker caches its whole set (each file checked against its
// digest, else the install fails and the old set stays) before it takes over and
// deletes the old cache.
"use strict";

const build = "%HOSPITAL_BUILD%";
// { url: relative to this script, sha256: hex } for every file of the build.
const files = %HOSPITAL_FILES%;

const cachePrefix = "hospital-";
const cacheName = cachePrefix + build;
// How long a visit waits for the network's page before it plays the cached build.
const pageTimeoutMs = 4000;

const scope = new URL("./", self.location);
const pageUrl = scope.href;
const cachedUrls = new Set(files.map((file) => new URL(file.url, self.location).href));

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function cacheFile(cache, file) {
  const url = new URL(file.url, self.location).href;
  const response = await fetch(url, { cache: "no-cache" });
  if (!response.ok) throw new Error(`${file.url}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  // A server that went on to another build meanwhile would make a mixed set.
  const digest = hex(await crypto.subtle.digest("SHA-256", bytes));
  if (digest !== file.sha256) throw new Error(`${file.url} is not the file of build ${build}`);
  await cache.put(url, new Response(bytes, { status: 200, headers: response.headers }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(cacheName);
      try {
        await Promise.all(files.map((file) => cacheFile(cache, file)));
      } catch (error) {
        await caches.delete(cacheName);
        throw error;
      }
      // Pages already running have all their files; the next visit gets this set.
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

function isPage(url) {
  return url.origin === scope.origin && (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
}

function networkWithin(request, ms) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the network is too slow")), ms);
    fetch(request).then(
      (response) => { clearTimeout(timer); resolve(response); },
      (error) => { clearTimeout(timer); reject(error); },
    );
  });
}

async function page(request) {
  let response = null;
  try {
    response = await networkWithin(request, pageTimeoutMs);
    if (response.ok) return response;
  } catch {
    // offline or too slow: the cached build
  }
  const cached = await caches.match(pageUrl, { cacheName });
  return cached || response || Response.error();
}

async function cachedOrNetwork(request) {
  const cached = await caches.match(request, { cacheName });
  return cached || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (request.mode === "navigate") {
    // Other pages of the site go to the network as ever.
    if (isPage(url)) event.respondWith(page(request));
    return;
  }
  if (cachedUrls.has(url.href)) event.respondWith(cachedOrNetwork(request));
});
