// Time away in the browser: a page opened again an hour after the game was last
// running shows "While you were away", counts the payment up, and the bank holds
// about the amount shown; collecting closes it, and the next visit pays nothing more.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPage, servedGame, waitForGame } from "./browser.mjs";
import { amountOf, element, holdFrames, money, press, seedStore, step } from "./play.mjs";

const game = servedGame();

async function openGame(page) {
  await page.goto(game.server.url);
  assert.equal((await waitForGame(page)).error, null);
  await holdFrames(page);
}

test("an hour away: the pop-up shows the time and the amount, the bank holds it, and it is paid once", async () => {
  const context = await game.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    const balance = 1000;
    const rate = 2.5;
    await seedStore(context, game.server.url, {
      Bank: ["s", balance],
      given_money: ["i", 1],
      away_mark: ["s", Date.now() - 3600 * 1000],
      away_rate: ["f", rate],
    });
    const problems = [];
    const page = await openPage(context, problems);
    await openGame(page);
    // The amount counts up for 1.5 s.
    await step(page, 120);
    assert.equal((await element(page, "away:"))?.active, true, "the away pop-up is open");
    assert.match((await element(page, "away:Panel/Time")).text, /^Away for (59 min|1 h)/);
    const shown = amountOf((await element(page, "away:Panel/Amount")).text);
    assert.ok(Math.abs(shown - rate * 3600) <= rate * 5, `an hour at ${rate}/s shows ${shown}`);
    const paid = (await money(page)) - balance;
    // Patients may have paid in the two seconds played since.
    assert.ok(paid >= shown && paid <= shown * 1.02, `the bank rose by ${paid} for ${shown} shown`);

    await press(page, "away:Panel/Collect", { frames: 60 });
    assert.ok(!(await element(page, "away:"))?.active, "collecting closed the pop-up");
    const collected = await money(page);
    assert.ok(collected - balance <= shown * 1.02, "collecting paid nothing more");

    // The next visit is not an hour away any more.
    await page.reload();
    await waitForGame(page);
    await holdFrames(page);
    await step(page, 120);
    assert.equal(await element(page, "away:"), null, "no pop-up on the next visit");
    const again = await money(page);
    assert.ok(again >= collected && again - balance <= shown * 1.04, `paid once (${collected} -> ${again})`);
    assert.equal(await page.evaluate(() => window.hospitalTest.logErrors()), 0);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
