// The installable, offline game: the page names a manifest a phone can put on its
// home screen, a second visit with the server stopped still starts the game, and a
// new build served later replaces the kept one on the next visit. Each test serves
// its own copy of the build, so it can stop the server and put a new build there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { startServer } from "../serve.mjs";
import { openPage, servedGame, waitForGame } from "./browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
// Each test serves its own copy of the build; only the browser is shared.
const game = servedGame({ needs: "sw.js", serve: false });
const site = game.site;

// A copy of the build in a folder of the test's own, removed afterwards.
async function withSiteCopy(work) {
  const copy = mkdtempSync(path.join(os.tmpdir(), "hospital-site-"));
  try {
    cpSync(site, copy, { recursive: true });
    await work(copy);
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
}

// The page's build once the game runs, its frames going.
async function visit(context, url, problems = []) {
  const page = await openPage(context, problems);
  await page.goto(url);
  const state = await waitForGame(page);
  assert.equal(state.error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 10);
  return { page, build: await page.evaluate(() => window.hospitalTest.build) };
}

// Waits until this build's service worker controls the page and its cache is the
// only one (watched in the page, where the caches are).
async function keptFor(page, build) {
  const name = `hospital-${build}`;
  await page.evaluate((name) => {
    window.keptCache = null;
    const poll = async () => {
      const keys = await caches.keys();
      if (navigator.serviceWorker.controller && keys.length === 1 && keys[0] === name) window.keptCache = name;
      else setTimeout(poll, 50);
    };
    poll();
  }, name);
  await page.waitForFunction((name) => window.keptCache === name, name, { timeout: 60000 });
}

// The engine's files the page loaded, by name, with their query.
function engineRequests(page) {
  return page.evaluate(() =>
    performance
      .getEntriesByType("resource")
      .map((entry) => new URL(entry.name))
      .filter((url) => /\.(js|wasm|data)$/.test(url.pathname))
      .map((url) => url.pathname.slice(1) + url.search),
  );
}

function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.toString("latin1", 1, 4), "PNG", `${file} is a PNG`);
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test("the page names a manifest that installs the game in a window of its own, with its icons", async () => {
  const manifestLink = /<link rel="manifest" href="([^"]+)">/.exec(readFileSync(path.join(site, "index.html"), "utf8"));
  assert.ok(manifestLink, "the page links its manifest");
  const manifest = JSON.parse(readFileSync(path.join(site, manifestLink[1]), "utf8"));
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.start_url, "./");
  assert.ok(manifest.name && manifest.short_name.length <= 12, "a name and a short one for the home screen");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
  for (const icon of manifest.icons) assert.equal(pngSize(path.join(site, icon.src)), icon.sizes, icon.src);
  const sizes = (purpose) => manifest.icons.filter((icon) => icon.purpose === purpose).map((icon) => icon.sizes).sort();
  assert.deepEqual(sizes("any"), ["192x192", "512x512"]);
  assert.deepEqual(sizes("maskable"), ["192x192", "512x512"]);
});

// Chromium's own update check of a page opened offline takes a minute to fail, and
// holds back every later worker until then: each test ends with its offline visit.
test("a second visit with the server stopped still starts the game", async () => {
  await withSiteCopy(async (copy) => {
    const server = await startServer(copy);
    const context = await game.browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      const problems = [];
      let { page, build } = await visit(context, server.url, problems);
      assert.match(build, /^[0-9a-f]{16}$/, "the page knows its build");
      await keptFor(page, build);
      await page.close();

      await server.close();
      const offline = await visit(context, server.url, problems);
      assert.equal(offline.build, build, "the kept build");
      assert.equal(await offline.page.evaluate(() => window.hospitalTest.logErrors()), 0);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
      await server.close();
    }
  });
});

test("a new build served later is played on the next visit, and replaces the kept one", async () => {
  await withSiteCopy(async (copy) => {
    let server = await startServer(copy);
    const port = Number(new URL(server.url).port);
    const context = await game.browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      const problems = [];
      let { page, build: first } = await visit(context, server.url, problems);
      await keptFor(page, first);
      await page.close();

      // A new build: another page, stamped again, served from the same address.
      await server.close();
      const index = path.join(copy, "index.html");
      writeFileSync(index, readFileSync(index, "utf8").replace("</body>", "<!-- the next build -->\n</body>"));
      const second = execFileSync("python3", [path.join(root, "tools/web/stamp_site.py"), copy], { encoding: "utf8" }).trim();
      assert.notEqual(second, first);
      server = await startServer(copy, { port });
      let build;
      ({ page, build } = await visit(context, server.url, problems));
      assert.equal(build, second, "the next visit plays the new build");
      for (const file of await engineRequests(page)) assert.ok(file.endsWith(`?v=${second}`), `${file} of the new build`);
      await keptFor(page, second);
      await page.close();

      await server.close();
      ({ build } = await visit(context, server.url, problems));
      assert.equal(build, second, "with the server stopped: the new build, kept instead of the old one");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
      await server.close();
    }
  });
});
