// Progress codes between the browser and the desktop: "copy progress" in the
// browser gives a code that the desktop's `hospital import` takes with the same
// money, and a desktop `hospital export` code pasted in the browser (on a phone's
// screen) restores that progress after the page starts again. Needs the browser
// build (scripts/build-web.sh) and the desktop game named by $HOSPITAL_DESKTOP
// (scripts/web-test.sh sets it when build/release has one).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { openPage, servedGame, waitForGame } from "./browser.mjs";

const desktop = process.env.HOSPITAL_DESKTOP;
const skip = desktop && existsSync(desktop) ? false
  : "no desktop game: set HOSPITAL_DESKTOP to build/release/app/hospital (scripts/web-test.sh does when it exists)";
const game = servedGame();
let work;

before(() => {
  work = mkdtempSync(path.join(os.tmpdir(), "hospital-transfer-"));
});

after(() => {
  if (work) rmSync(work, { recursive: true, force: true });
});

function hospital(...args) {
  return execFileSync(desktop, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

// The settings' controls by the page hook's numbers (app/web/main.cpp).
const GEAR = 0, COPY = 1, PASTE = 2, REPLACE = 3, STATUS = 6, SUMMARY = 7;

async function control(page, which) {
  return page.evaluate((w) => {
    const x = Module._hospital_settings_control(w, 0), y = Module._hospital_settings_control(w, 1);
    return Number.isNaN(x) ? null : { x: x, y: y };
  }, which);
}

async function settingsText(page, which) {
  return page.evaluate((w) => {
    Module._hospital_settings_text(w);
    return Module.hospitalText;
  }, which);
}

// Presses a control once it is on screen, by mouse or by finger.
async function press(page, which, touch) {
  await page.waitForFunction((w) => !Number.isNaN(Module._hospital_settings_control(w, 0)), which, { timeout: 20000 });
  const at = await control(page, which);
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}

async function waitForText(page, which, pattern) {
  await page.waitForFunction(([w, source]) => {
    Module._hospital_settings_text(w);
    return Module.hospitalText !== null && new RegExp(source).test(Module.hospitalText);
  }, [which, pattern.source], { timeout: 20000 });
  return settingsText(page, which);
}

// "$1234, hospital level 5, rooms 3, price 7, speed 4" -> its numbers.
function summary(text) {
  const m = /\$(-?\d+), hospital level (\d+), rooms (\d+), price (\d+), speed (\d+)/.exec(text);
  assert.ok(m, `no progress summary in: ${text}`);
  return { money: Number(m[1]), level: Number(m[2]), levels: [Number(m[3]), Number(m[4]), Number(m[5])] };
}

// Opens the settings and presses "copy progress" with the frames driven by hand,
// so the money cannot move between the copy and its reading; returns that money.
async function pressCopy(page) {
  await press(page, GEAR, false);
  await page.waitForFunction((w) => !Number.isNaN(Module._hospital_settings_control(w, 0)), COPY, { timeout: 20000 });
  const now = await page.evaluate(() => {
    window.hospitalTest.takeFrames();
    const t = performance.now();
    window.hospitalTest.frame(t);
    return t;
  });
  const at = await control(page, COPY);
  await page.mouse.click(at.x, at.y);
  await page.evaluate((t) => {
    window.hospitalTest.frame(t + 1000 / 60);
    window.hospitalTest.frame(t + 2000 / 60);
  }, now);
  return page.evaluate(() => window.hospitalTest.money());
}

test("a code copied in the browser imports on the desktop with the same money", { skip }, async () => {
  const context = await game.browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  try {
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: game.server.url });
    const problems = [];
    const page = await openPage(context, problems);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    const money = await pressCopy(page);
    assert.equal(await waitForText(page, STATUS, /^(Copied|Not copied)/), "Copied");
    const code = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(code, /^HOSPITAL-1-/);

    const dataDir = path.join(work, "from-browser");
    const imported = hospital("import", code, "--data-dir", dataDir);
    assert.equal(summary(imported).money, money, imported);
    // And the desktop reads the same progress back out of its store.
    assert.equal(summary(hospital("import", hospital("export", "--data-dir", dataDir).trim(), "--data-dir",
                                  path.join(work, "again"))).money, money);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("where the browser refuses to copy, the code is shown to copy by hand and nothing says it was copied", { skip }, async () => {
  const context = await game.browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  try {
    // A browser that lets the page copy in no way.
    await context.addInitScript(() => {
      const refuse = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
      Object.defineProperty(navigator, "clipboard", { value: { writeText: refuse, readText: refuse } });
      document.execCommand = () => false;
    });
    const problems = [];
    const page = await openPage(context, problems);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    const money = await pressCopy(page);
    await page.waitForSelector("#hospital-copy-text", { timeout: 20000 });
    const shown = await page.inputValue("#hospital-copy-text");
    await page.click("#hospital-copy-button");
    await page.waitForFunction(() => /did not let/.test(document.getElementById("hospital-copy-hint").textContent));
    await page.click("#hospital-copy-close");
    await page.evaluate(() => window.hospitalTest.giveFramesBack());
    assert.equal(await settingsText(page, STATUS), "", "closed without copying: no claim either way");
    const imported = hospital("import", shown, "--data-dir", path.join(work, "by-hand"));
    assert.equal(summary(imported).money, money, imported);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a desktop code pasted in the browser on a phone restores its progress", { skip }, async () => {
  const dataDir = path.join(work, "desktop");
  hospital("sim", "--seconds", "240", "--data-dir", dataDir);
  const code = hospital("export", "--data-dir", dataDir).trim();
  const expected = summary(hospital("import", code, "--data-dir", path.join(work, "check")));
  assert.ok(expected.money > 0 && expected.levels.some((l) => l > 1), `the desktop game made progress: ${code}`);

  const context = await game.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const problems = [];
    const page = await openPage(context, problems);
    await page.goto(game.server.url);
    assert.equal((await waitForGame(page)).error, null);
    // The game's own state a code would replace (the stored text itself changes as the
    // game runs: the away mark is written every few seconds).
    const progress = () => page.evaluate(() => ({
      levels: [0, 1, 2].map((type) => window.hospitalTest.upgradeLevel(type)),
      backups: Object.keys(localStorage).filter((key) => key.startsWith("hospital/settings.backup-")).length,
    }));
    const before = await progress();
    await press(page, GEAR, true);
    await press(page, PASTE, true);
    // The page's box, which works where reading the clipboard is not allowed.
    await page.waitForSelector("#hospital-paste-text", { timeout: 20000 });
    await page.fill("#hospital-paste-text", code);
    await page.tap("#hospital-paste-ok");
    assert.deepEqual(summary(await waitForText(page, SUMMARY, /\$\d+/)), expected);
    assert.deepEqual(await progress(), before, "nothing changed yet");

    const reloaded = page.waitForEvent("load", { timeout: 60000 });
    await press(page, REPLACE, true);
    await reloaded;
    assert.equal((await waitForGame(page)).error, null);
    const state = await page.evaluate(() => ({
      money: window.hospitalTest.money(),
      levels: [0, 1, 2].map((type) => window.hospitalTest.upgradeLevel(type)),
      backups: Object.keys(localStorage).filter((key) => key.startsWith("hospital/settings.backup-")),
    }));
    assert.deepEqual(state.levels, expected.levels);
    assert.ok(state.money >= expected.money, `money ${state.money}, the code held ${expected.money}`);
    assert.equal(state.backups.length, 1, "the earlier progress is kept under a backup key");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
