// The settings in the browser: the gear button opens them, the music switch
// silences the music and is still off after a reload, and "new game" reloads the
// page into a fresh game with the old progress kept under a backup key.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, servedGame, waitForGame } from "./browser.mjs";
import { element, holdFrames, money, press, seedStore, step, storeKey, storeValues, storedItems, withStorePage } from "./play.mjs";

const game = servedGame();

async function phone() {
  const context = await game.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  return context;
}

// Opens the game and holds its frames.
async function openGame(page) {
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 2);
  await holdFrames(page);
  await step(page, 30);
}

const musicGain = (page) => page.evaluate(() => window.hospitalTest.musicGain());

async function openSettings(page) {
  assert.equal(await element(page, "settings:"), null, "the settings start closed");
  await press(page, "hud:Settings Button", { frames: 30 });
  assert.equal((await element(page, "settings:"))?.active, true, "the gear opened the settings");
}

test("the gear opens the settings, the music switch silences the music, and it is still off after a reload", async () => {
  const context = await phone();
  const problems = [];
  const page = await openPage(context, problems);
  await openGame(page);
  assert.ok((await musicGain(page)) > 0.05, "the music plays");
  await openSettings(page);
  assert.equal((await element(page, "settings:Panel/Music Row/Switch/State")).text, "On");

  await press(page, "settings:Panel/Music Row/Switch", { frames: 60 });
  assert.equal((await element(page, "settings:Panel/Music Row/Switch/State")).text, "Off");
  assert.equal(await musicGain(page), 0, "the mixer silenced the music");
  assert.equal((await element(page, "settings:Panel/Effects Row/Switch/State")).text, "On", "the effects stay on");

  await page.reload();
  assert.equal((await waitForGame(page)).error, null);
  await holdFrames(page);
  await step(page, 60);
  assert.ok((await musicGain(page)) <= 0, "the music is still silent after the reload");
  await openSettings(page);
  assert.equal((await element(page, "settings:Panel/Music Row/Switch/State")).text, "Off");
  // And on again: the reading follows the switch both ways.
  await press(page, "settings:Panel/Music Row/Switch", { frames: 60 });
  assert.ok((await musicGain(page)) > 0.05, "the music is back");
  assert.equal(await page.evaluate(() => window.hospitalTest.logErrors()), 0);
  assert.deepEqual(problems, []);
});

test("a confirmed new game reloads the page into a fresh game and keeps the old progress under a backup key", async () => {
  const context = await phone();
  const seeded = 123456;
  await seedStore(context, game.server.url, { Bank: ["s", seeded], given_money: ["i", 1] });
  // Copies from earlier new games: only the newest few stay.
  const earlier = [1, 2, 3].map((ms) => `${storeKey}.backup-${ms}`);
  await withStorePage(context, game.server.url, (keys) => keys.forEach((key) => localStorage.setItem(key, "old")), earlier);
  const problems = [];
  const page = await openPage(context, problems);
  await openGame(page);
  assert.equal(await money(page), seeded);

  await openSettings(page);
  await press(page, "settings:Panel/New Game");
  assert.equal((await element(page, "settings:Panel/Confirm New Game"))?.active, true, "new game asks first");
  await press(page, "settings:Panel/Confirm New Game/No");
  assert.equal((await element(page, "settings:Panel/Confirm New Game"))?.active, false);
  await step(page, 30);
  assert.equal(await money(page), seeded, "no is no");

  await press(page, "settings:Panel/New Game");
  const moneyBefore = await money(page);
  const before = await page.evaluate((key) => localStorage.getItem(key), storeKey);
  const reloaded = page.waitForEvent("load");
  await press(page, "settings:Panel/Confirm New Game/Yes", { frames: 1 }).catch(() => {});
  await reloaded;
  assert.equal((await waitForGame(page)).error, null);
  await page.waitForFunction(() => window.hospitalTest.frames() >= 10);
  const fresh = await money(page);
  assert.ok(fresh >= 0 && fresh < seeded, `a fresh game (money ${fresh})`);
  assert.deepEqual(await page.evaluate(() => [0, 1, 2].map((k) => window.hospitalTest.upgradeLevel(k))), [1, 1, 1], "every track at its first level");

  const items = await storedItems(context, game.server.url);
  const backups = Object.keys(items).filter((key) => key.startsWith(`${storeKey}.backup-`));
  const made = backups.filter((key) => !earlier.includes(key));
  assert.equal(made.length, 1, `one new backup among ${Object.keys(items)}`);
  assert.deepEqual(backups.filter((key) => earlier.includes(key)).sort(), earlier.slice(1), "the oldest copy went");
  const kept = storeValues(items[made[0]]);
  // The store as it was when the player confirmed (a patient may have paid in that last frame).
  const keptMoney = Number(kept.Bank);
  assert.ok(keptMoney >= moneyBefore && keptMoney <= moneyBefore * 1.01, `the old balance ${keptMoney} is kept (${moneyBefore})`);
  for (const key of Object.keys(storeValues(before))) assert.ok(key in kept, `${key} kept`);
  assert.notEqual(storeValues(items[storeKey]).Bank, String(seeded), "the new game's store is not the old one");
  assert.deepEqual(problems, []);
});
