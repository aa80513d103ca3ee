// The player's progress in the browser: kept in IndexedDB after every save, found again after a
// reload and after the browser was closed, and brought back by Resume.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { newProfileFolder } from './support/Browser.mjs';
import { GameSite, playGame } from './support/GameSite.mjs';
import { buttons, plateShown, resumeShown, startAndMoveTheRug } from './support/Hall.mjs';
import { mismatches } from './support/Screen.mjs';
import { waitForSaveAfter } from './support/SavedGames.mjs';

const site = GameSite.forTheseTests();

async function resumeRestoresTheRug(game) {
    await game.waitForTitle();
    await game.waitForScreen([resumeShown], 5);
    await game.tap(...buttons.resume);
    await game.waitForScreen([plateShown], 10);
}

test('a save survives a reload and a browser restart, and Resume restores it', async (t) => {
    const profile = newProfileFolder();
    await playGame(
        site,
        {},
        async (game) => {
            await game.waitForTitle();
            assert.equal((await mismatches(game.page, [resumeShown, plateShown])).length, 2,
                'a first run offers no Resume');
            await waitForSaveAfter(game.page, await startAndMoveTheRug(game));
            await t.test('after a reload', async () => {
                await game.page.reload();
                await resumeRestoresTheRug(game);
            });
        },
        { profile },
    );
    await t.test('after the browser was closed and started again', () =>
        playGame(site, {}, resumeRestoresTheRug, { profile }));
});
