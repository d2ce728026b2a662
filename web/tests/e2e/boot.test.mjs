// The browser build in headless Chromium: the page starts the game, frames run,
// taps reach the game once each, the store survives a reload, and the console
// stays free of errors. Build first with scripts/build-web.sh.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { launchPersistent, openPage, servedGame, waitForGame } from "./browser.mjs";

// Every context a test opens is closed after it, passed or failed.
const game = servedGame();
const track = (context) => (game.contexts.push(context), context);

async function frames(page) {
  return page.evaluate(() => window.hospitalTest.frames());
}

test("the page starts the game and its frames run without console errors", async () => {
  const context = await game.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const problems = [];
  const page = await openPage(context, problems);
  const started = Date.now();
  await page.goto(game.server.url);
  const state = await waitForGame(page);
  assert.equal(state.error, null);
  assert.equal(state.ready, true);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 1, null, { timeout: 30000 });
  const firstFrame = Date.now() - started;
  await page.waitForFunction(() => window.hospitalTest.frames() >= 30, null, { timeout: 30000 });
  console.log(`# first frame ${firstFrame} ms, 30 frames ${Date.now() - started} ms after the page was opened`);
  assert.ok(await page.evaluate(() => window.hospitalTest.money()) >= 0, "the bank is running");
  assert.equal(await page.evaluate(() => window.hospitalTest.logErrors()), 0, "the engine logged no errors");
  assert.equal(await page.isHidden("#loading"), true, "the loading screen is gone");
  assert.deepEqual(problems, []);
  await context.close();
});

// The tap multiplier's tuning as the content sets it.
function tapTuning() {
  const scene = JSON.parse(readFileSync(new URL("../../../content/scenes/Main.json", import.meta.url), "utf8"));
  let found = null;
  (function walk(node) {
    if (found || node === null || typeof node !== "object") return;
    if ("m_tapMultIncreasePerTap" in node) found = node;
    else Object.values(node).forEach(walk);
  })(scene);
  assert.ok(found, "the scene has the upgrade manager's tap tuning");
  return { increase: found.m_tapMultIncreasePerTap, decay: found.m_tapMultDecreasePerFrame, max: found.maxTapMult };
}

// One tap raises the multiplier by one step; the browser's emulated mouse events
// after a touch would make it two. The page's frames are driven by hand around the
// tap, so the reading comes one game step after it, whatever the machine's speed.
async function expectOneTapRise(page, tap, tuning) {
  await page.waitForFunction(() => window.hospitalTest.tapMultiplier() <= 1);
  const start = await page.evaluate(() => {
    const t = window.hospitalTest;
    t.takeFrames();
    const now = performance.now();
    t.frame(now);
    return now;
  });
  await tap();
  const rise = await page.evaluate((ms) => {
    const t = window.hospitalTest;
    t.frame(ms + 1000 / 60);
    const value = t.tapMultiplier() - 1;
    t.giveFramesBack();
    return value;
  }, start);
  assert.ok(rise > tuning.increase / 2, `the tap did not count (${rise})`);
  assert.ok(rise <= tuning.increase + 1e-4, `one tap rose the multiplier by ${rise}, more than ${tuning.increase}`);
}

// Decodes a screenshot in the page and measures it: the share of pixels that are
// not black, and how many distinct colours (in steps of 16 per channel) it holds.
async function pictureStats(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] > 30) ++lit;
      colours.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
    }
    return { lit: lit / (data.length / 4), colours: colours.size };
  }, png.toString("base64"));
}

test("the first frames draw the game", async () => {
  const context = await game.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
  const problems = [];
  const page = await openPage(context, problems);
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 10);
  const stats = await pictureStats(page, await page.locator("#canvas").screenshot());
  assert.ok(stats.lit > 0.5, `only ${(stats.lit * 100).toFixed(1)} % of the picture is lit`);
  assert.ok(stats.colours >= 20, `only ${stats.colours} colours in the picture`);
  assert.deepEqual(problems, []);
});

test("a tap counts once by touch and by mouse, ten raise the multiplier, and the first starts the audio", async () => {
  const tuning = tapTuning();
  for (const touch of [true, false]) {
    const context = await game.newContext({
      viewport: { width: 540, height: 960 },
      deviceScaleFactor: touch ? 2 : 1,
      hasTouch: touch,
      isMobile: touch,
    });
    const problems = [];
    const page = await openPage(context, problems);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    await page.waitForFunction(() => window.hospitalTest.frames() >= 10);
    const audioBefore = await page.evaluate(() => window.hospitalTest.audioStates());
    assert.ok(audioBefore.length >= 1, "the game opened its sound output");
    const tap = () => (touch ? page.touchscreen.tap(270, 480) : page.mouse.click(270, 480));

    await expectOneTapRise(page, tap, tuning);
    await page.waitForFunction(() => window.hospitalTest.audioStates().every((state) => state === "running"));

    // Frames by hand again: ten taps a game step apart, however long the machine
    // takes to deliver each.
    let clock = await page.evaluate(() => {
      const t = window.hospitalTest;
      t.takeFrames();
      const now = performance.now();
      t.frame(now);
      return now;
    });
    const before = await page.evaluate(() => window.hospitalTest.tapMultiplier());
    for (let i = 0; i < 10; ++i) {
      await tap();
      clock += 1000 / 60;
      await page.evaluate((ms) => window.hospitalTest.frame(ms), clock);
    }
    const after = await page.evaluate(() => {
      const t = window.hospitalTest;
      t.giveFramesBack();
      return t.tapMultiplier();
    });
    // Ten taps raise it by more than two taps' worth, or up to its bound (less a frame's decay or two).
    const expected = Math.min(before + 2 * tuning.increase, tuning.max - 2 * tuning.decay);
    assert.ok(after >= expected, `tap multiplier ${before} -> ${after} after ten taps`);
    assert.ok(after <= tuning.max);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

// Records navigator.vibrate's calls in window.vibrations, or removes the API.
function recordVibrations(hasApi) {
  window.vibrations = [];
  if (!hasApi) {
    delete Navigator.prototype.vibrate;
    return;
  }
  navigator.vibrate = (pattern) => {
    window.vibrations.push(pattern);
    return true;
  };
}

test("a tap on an affordable upgrade button buys it and vibrates; without vibration it still buys", async () => {
  for (const vibration of [true, false]) {
    const context = await game.newContext({
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      hasTouch: true,
      isMobile: true,
    });
    await context.addInitScript(recordVibrations, vibration);
    const problems = [];
    const page = await openPage(context, problems);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    await page.waitForFunction(() => window.hospitalTest.frames() >= 10);
    const offer = await page.evaluate(() => {
      const t = window.hospitalTest;
      const money = t.money();
      const type = [0, 1, 2].find((k) => t.upgradeButton(k) && t.upgradeCost(k) <= money);
      return type === undefined ? null : { type, money, cost: t.upgradeCost(type), level: t.upgradeLevel(type), at: t.upgradeButton(type) };
    });
    assert.ok(offer, "an upgrade is affordable at the start");
    await page.touchscreen.tap(offer.at.x, offer.at.y);
    await page.waitForFunction(({ type, level }) => window.hospitalTest.upgradeLevel(type) === level + 1, offer);
    assert.equal(await page.evaluate(() => window.hospitalTest.money()), offer.money - offer.cost);
    const pulses = await page.evaluate(() => window.vibrations);
    if (vibration) {
      assert.ok(pulses.length >= 1, "the press vibrated");
      for (const pulse of pulses) assert.ok(typeof pulse === "number" && pulse > 0 && pulse <= 100, `short pulse ${pulse}`);
    } else {
      assert.equal(await page.evaluate(() => "vibrate" in navigator), false);
    }
    assert.equal(await page.evaluate(() => window.hospitalTest.logErrors()), 0);
    assert.deepEqual(problems, []);
  }
});

test("the game's screen is the canvas in device pixels, upright and sideways, through resizes", async () => {
  const context = await game.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  const problems = [];
  const page = await openPage(context, problems);
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  const measure = () =>
    page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return { screen: window.hospitalTest.screen(), canvas: [canvas.width, canvas.height] };
    });
  let seen = await measure();
  assert.deepEqual(seen.canvas, [1170, 2532]);
  assert.deepEqual([seen.screen.width, seen.screen.height], seen.canvas);
  assert.deepEqual(seen.screen.safeArea, { x: 0, y: 0, width: 1170, height: 2532 });
  // A wide window: the game takes all of it, sideways.
  await page.setViewportSize({ width: 1000, height: 600 });
  await page.waitForFunction(() => window.hospitalTest.screen().width !== 1170);
  seen = await measure();
  assert.deepEqual([seen.screen.width, seen.screen.height], seen.canvas);
  assert.deepEqual(seen.canvas, [3000, 1800]);
  // The drawing follows: after growing, the whole canvas is drawn, not the old size's corner.
  await page.setViewportSize({ width: 1200, height: 1000 });
  await page.waitForFunction(() => window.hospitalTest.screen().height === 3000);
  const drawnAt = await frames(page);
  await page.waitForFunction((n) => window.hospitalTest.frames() > n + 2, drawnAt);
  const stats = await pictureStats(page, await page.locator("#canvas").screenshot());
  assert.ok(stats.lit > 0.5, `only ${(stats.lit * 100).toFixed(1)} % of the grown canvas is drawn`);
  assert.deepEqual(problems, []);
});

// Shares of pixels in the middle of a landscape screen (between the HUD's columns)
// that have the colours of a room's cream floor and of the green exit door.
async function playfieldColours(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const x0 = Math.round(bitmap.width * 0.3), x1 = Math.round(bitmap.width * 0.7);
    const { data } = context.getImageData(x0, 0, x1 - x0, bitmap.height);
    let floor = 0, door = 0;
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (r > 190 && g > 190 && b > 150 && Math.abs(r - g) < 30) ++floor;
      if (g > 110 && g > 2 * r && g > 1.5 * b) ++door;
    }
    const n = data.length / 4;
    return { floor: floor / n, door: door / n };
  }, png.toString("base64"));
}

test("in a landscape window at 120 Hz the game plays 60 steps a second and shows the first room and the exit", async () => {
  const context = await game.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const problems = [];
  const page = await openPage(context, problems);
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  const steps = await page.evaluate(() => {
    const t = window.hospitalTest;
    t.takeFrames();
    t.frame(1000);
    const before = t.frames();
    // Two seconds of a 120 Hz display, its timestamps rounded as browsers do.
    for (let i = 1; i <= 240; ++i) t.frame(1000 + Math.round((i * 1000 * 10) / 120) / 10);
    return t.frames() - before;
  });
  assert.ok(Math.abs(steps - 120) <= 1, `${steps} world steps in 2 s at 120 Hz`);
  const colours = await playfieldColours(page, await page.locator("#canvas").screenshot());
  assert.ok(colours.floor > 0.002, `the first room's floor is not drawn (${colours.floor})`);
  assert.ok(colours.door > 0.0005, `the exit door is not drawn (${colours.door})`);
  assert.equal(await page.evaluate(() => window.hospitalTest.logErrors()), 0);
  assert.deepEqual(problems, []);
});

test("a hidden or left page stops its frames and writes the store; shown again it goes on", async () => {
  const context = await game.newContext({ viewport: { width: 540, height: 960 } });
  const problems = [];
  const page = await openPage(context, problems);
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 10);
  const setHidden = (hidden) =>
    page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await page.evaluate(() => localStorage.removeItem("hospital/settings"));
  await setHidden(true);
  const stored = await page.evaluate(() => localStorage.getItem("hospital/settings"));
  assert.match(stored ?? "", /^hospital-settings 1\n/, "hiding wrote the whole store at once");
  const hiddenAt = await frames(page);
  await page.waitForTimeout(300);
  assert.equal(await frames(page), hiddenAt, "no frames while hidden");
  await setHidden(false);
  await page.waitForFunction((n) => window.hospitalTest.frames() > n + 5, hiddenAt);

  // Leaving the page with no visibilitychange before it: paused and written all the same.
  await page.evaluate(() => localStorage.removeItem("hospital/settings"));
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true })));
  assert.match((await page.evaluate(() => localStorage.getItem("hospital/settings"))) ?? "", /^hospital-settings 1\n/);
  const leftAt = await frames(page);
  await page.waitForTimeout(300);
  assert.equal(await frames(page), leftAt, "no frames after leaving");
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true })));
  await page.waitForFunction((n) => window.hospitalTest.frames() > n + 5, leftAt);
  assert.deepEqual(problems, []);
  await context.close();
});

// A balance the game would never reach by itself in a test's few seconds, put into
// the store through a page of the same origin that is not the game.
const seededBalance = 777;
// The store's lines less the away mark (the wall clock) and the measured idle income
// rate, which the game rewrites as it runs and when the page goes away.
function steadyLines(text) {
  return text.split("\n").filter((line) => !/^[a-z]away_(mark|rate)=/.test(line));
}

async function seedStore(context) {
  const page = await context.newPage();
  await page.goto(game.server.url + "not-the-game");
  await page.evaluate((money) => localStorage.setItem("hospital/settings", `hospital-settings 1\nsBank=${money}\nigiven_money=1\n`), seededBalance);
  await page.close();
}

async function storedText(context) {
  const page = await context.newPage();
  await page.goto(game.server.url + "not-the-game");
  const text = await page.evaluate(() => localStorage.getItem("hospital/settings"));
  await page.close();
  return text;
}

test("the store lives in local storage, and the balance and the game's writes survive a reload", async () => {
  const context = await game.newContext({ viewport: { width: 540, height: 960 } });
  await seedStore(context);
  const problems = [];
  const page = await openPage(context, problems);
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 30);
  assert.equal(await page.evaluate(() => window.hospitalTest.money()), seededBalance, "the balance came from the store");
  const written = await page.evaluate(() => localStorage.getItem("hospital/settings"));
  assert.match(written, /^hospital-settings 1\n/);
  assert.notEqual(written, `hospital-settings 1\nsBank=${seededBalance}\nigiven_money=1\n`, "the game wrote its own values");
  await page.reload();
  assert.equal((await waitForGame(page)).error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 2);
  assert.equal(await page.evaluate(() => window.hospitalTest.money()), seededBalance);
  const afterReload = await page.evaluate(() => localStorage.getItem("hospital/settings"));
  for (const line of steadyLines(written)) assert.ok(afterReload.split("\n").includes(line), `'${line}' kept`);
  assert.deepEqual(problems, []);
  await context.close();
});

test("closing the browser and opening the game again keeps the store", async () => {
  const profile = mkdtempSync(path.join(os.tmpdir(), "hospital-profile-"));
  try {
    let context = track(await launchPersistent(profile));
    await seedStore(context);
    let page = await openPage(context, []);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    await page.waitForFunction(() => window.hospitalTest.frames() >= 30);
    const written = await page.evaluate(() => localStorage.getItem("hospital/settings"));
    await context.close();

    context = track(await launchPersistent(profile));
    // Every line the running game had written; closing may add the framework's
    // buckets, which it writes when the page goes away.
    const kept = (await storedText(context)).split("\n");
    for (const line of steadyLines(written)) assert.ok(kept.includes(line), `'${line}' kept`);
    const problems = [];
    page = await openPage(context, problems);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    await page.waitForFunction(() => window.hospitalTest.frames() >= 2);
    assert.equal(await page.evaluate(() => window.hospitalTest.money()), seededBalance);
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test("a second page of the game in the same browser stops with a message", async () => {
  const context = await game.newContext({ viewport: { width: 540, height: 960 } });
  const first = await openPage(context, []);
  await first.goto(game.server.url);
  assert.equal((await waitForGame(first)).error, null);
  const second = await context.newPage();
  await second.goto(game.server.url);
  const state = await waitForGame(second, 15000);
  assert.equal(state.ready, false);
  assert.match(state.error, /already open in another tab/);
  const frames = await first.evaluate(() => window.hospitalTest.frames());
  await first.waitForFunction((n) => window.hospitalTest.frames() > n, frames);
  await context.close();
});

test("without WebGL 2 the page says so and downloads nothing", async () => {
  const context = await game.newContext();
  await context.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const requested = [];
  page.on("request", (request) => requested.push(new URL(request.url()).pathname));
  await page.goto(game.server.url);
  const state = await waitForGame(page, 10000);
  assert.equal(state.ready, false);
  assert.match(state.error, /WebGL 2/);
  assert.equal(await page.isVisible("#failure"), true);
  assert.match(await page.textContent("#failure"), /WebGL 2 is not available/);
  assert.deepEqual(requested.filter((p) => p.endsWith(".wasm") || p.endsWith(".data")), []);
  await context.close();
});
