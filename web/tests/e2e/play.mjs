// Playing the browser game from a test: frames driven by hand, presses on the
// game's own buttons found by name, and the store seeded or read through a page of
// the same origin that is not the game.
import assert from "node:assert/strict";

export const storeKey = "hospital/settings";
export const frameMs = 1000 / 60;

// Stops the browser's animation frames; step() plays them from then on.
export async function holdFrames(page) {
  await page.evaluate(() => {
    const t = window.hospitalTest;
    t.takeFrames();
    window.testClock = performance.now();
    t.frame(window.testClock);
  });
}

// `count` animation frames of 1/60 s each.
export async function step(page, count = 1) {
  await page.evaluate(
    ({ count, ms }) => {
      for (let i = 0; i < count; ++i) {
        window.testClock += ms;
        window.hospitalTest.frame(window.testClock);
      }
    },
    { count, ms: frameMs },
  );
}

// A user-interface element ("hud:Settings Button", "settings:Panel/New Game"):
// null, or { active, x, y, text }.
export function element(page, query) {
  return page.evaluate((q) => window.hospitalTest.element(q), query);
}

// Presses a shown element with a finger (or the mouse on a page without touch)
// and plays a few frames for the press to land.
export async function press(page, query, { touch = true, frames = 3 } = {}) {
  const at = await element(page, query);
  assert.ok(at && at.active, `${query} is on screen`);
  assert.ok(Number.isFinite(at.x) && Number.isFinite(at.y), `${query} has a place on screen`);
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  await step(page, frames);
}

export async function money(page) {
  return page.evaluate(() => window.hospitalTest.money());
}

// A page of the game's origin that is not the game, for the store's item.
export async function withStorePage(context, url, work, arg) {
  const page = await context.newPage();
  await page.goto(new URL("not-the-game", url).href);
  const result = await page.evaluate(work, arg);
  await page.close();
  return result;
}

// Writes the store as `values` ({ key: [kind, value] }, kind "i", "f" or "s"; a
// float given as a number is written as its bits).
export function seedStore(context, url, values) {
  const lines = ["hospital-settings 1"];
  for (const [key, [kind, value]] of Object.entries(values)) {
    lines.push(`${kind}${key}=${kind === "f" && typeof value === "number" ? floatBits(value) : value}`);
  }
  return withStorePage(context, url, ([key, text]) => localStorage.setItem(key, text), [storeKey, lines.join("\n") + "\n"]);
}

// Every local-storage item of the origin.
export function storedItems(context, url) {
  return withStorePage(context, url, () => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
}

// The store's values from its text: { key: value as written }.
export function storeValues(text) {
  const values = {};
  for (const line of (text ?? "").split("\n").slice(1)) {
    const at = line.indexOf("=");
    if (at > 1) values[line.slice(1, at)] = line.slice(at + 1);
  }
  return values;
}

export function floatBits(value) {
  const view = new DataView(new ArrayBuffer(4));
  view.setFloat32(0, value);
  return view.getUint32(0).toString(16).padStart(8, "0");
}

// The digits of a label such as "+ $9,000" as a number.
export function amountOf(text) {
  const digits = (text ?? "").replace(/[^0-9]/g, "");
  assert.ok(digits.length > 0, `no amount in '${text}'`);
  return Number(digits);
}
