// The player's progress in the browser: kept in IndexedDB after every save, found again after a
// reload and after the browser was closed, and brought back by Resume.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Browser, newProfileFolder } from './support/Browser.mjs';
import { Game, GameSite } from './support/GameSite.mjs';
import { buttons, candleShown, resumeShown, startAndMoveTheRug } from './support/Hall.mjs';
import { mismatches } from './support/Screen.mjs';
import { waitForSaveAfter } from './support/SavedGames.mjs';

let site;
before(async () => {
    site = await GameSite.start();
});
after(() => site.stop());

async function resumeRestoresTheRug(game) {
    await game.waitForTitle();
    await game.waitForScreen([resumeShown], 5);
    await game.tap(...buttons.resume);
    await game.waitForScreen([candleShown], 10);
}

test('a save survives a reload and a browser restart, and Resume restores it', async (t) => {
    const profile = newProfileFolder();
    let browser = await Browser.launch(profile);
    try {
        const game = await Game.open(browser, site);
        await game.waitForTitle();
        assert.equal((await mismatches(game.page, [resumeShown, candleShown])).length, 2,
            'a first run offers no Resume');
        const moved = Date.now();
        await startAndMoveTheRug(game);
        await waitForSaveAfter(game.page, moved);

        await t.test('after a reload', async () => {
            await game.page.reload();
            await resumeRestoresTheRug(game);
        });
        assert.deepEqual(browser.problems, []);
    } finally {
        await browser.close();
    }

    await t.test('after the browser was closed and started again', async () => {
        browser = await Browser.launch(profile);
        try {
            await resumeRestoresTheRug(await Game.open(browser, site));
            assert.deepEqual(browser.problems, []);
        } finally {
            await browser.close();
        }
    });
});
