// Starts Debian's Chromium headless through playwright-core, with the flags that
// work on a machine without a GPU or outside network.
import { after, afterEach, before } from "node:test";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";

import { defaultSite, startServer } from "../serve.mjs";

// $HOSPITAL_CHROMIUM, else the first browser of that family on PATH.
export function findChromium() {
  const configured = process.env.HOSPITAL_CHROMIUM;
  if (configured) return configured;
  for (const name of ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]) {
    try {
      const found = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (found && existsSync(found)) return found;
    } catch {
      // not on PATH
    }
  }
  throw new Error("no Chromium found: install Debian's chromium or set HOSPITAL_CHROMIUM");
}

export const chromiumArgs = [
  // WebGL 2 without a GPU: the software rasteriser.
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  // The machine has no outside network; these keep Chromium from trying.
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-quic",
];

// Playwright starts each browser with a fresh profile folder of its own.
export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: chromiumArgs,
    // The sandbox cannot run as root; everyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
  });
}

// A browser with a profile folder of the caller's, kept across launches (for
// what must survive closing the browser).
export function launchPersistent(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: chromiumArgs,
    chromiumSandbox: process.getuid?.() !== 0,
    viewport: { width: 540, height: 960 },
  });
}

// A page that records console errors and uncaught exceptions in `problems`.
export async function openPage(context, problems) {
  const page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  return page;
}

// Waits for the page's test hook to report the game running (or failing).
export async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(() => window.hospitalTest && (window.hospitalTest.ready || window.hospitalTest.error), null, {
    timeout,
  });
  return page.evaluate(() => ({ ready: window.hospitalTest.ready, error: window.hospitalTest.error }));
}

// The set-up every served test file shares: before its tests the build in `site`
// is served and one headless browser started; after each test the contexts made
// through `newContext` are closed, passed or failed, so a failure never leaves a
// browser running; after the file both go. `needs` names the file the build must
// have (a missing build fails with how to make it).
export function servedGame({ site = process.env.HOSPITAL_WEB_SITE || defaultSite, needs = "index.html", serve = true } = {}) {
  const game = {
    site,
    server: null,
    browser: null,
    contexts: [],
    async newContext(options) {
      const context = await game.browser.newContext(options);
      game.contexts.push(context);
      return context;
    },
  };
  before(async () => {
    assert.ok(existsSync(path.join(site, needs)), `no browser build in ${site}: run scripts/build-web.sh`);
    if (serve) game.server = await startServer(site);
    game.browser = await launchBrowser();
  });
  afterEach(async () => {
    for (const context of game.contexts.splice(0)) await context.close().catch(() => {});
  });
  after(async () => {
    await game.browser?.close();
    await game.server?.close();
  });
  return game;
}
