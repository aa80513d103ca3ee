// From the address to the title: the title's art drawn at its places, also over saved games
// that can no longer be read.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inBrowser, newProfileFolder } from './support/Browser.mjs';
import { GameSite, playGame } from './support/GameSite.mjs';
import { resumeShown, startAndMoveTheRug } from './support/Hall.mjs';
import { breakSavedFiles, openBesideTheGame, waitForSaveAfter } from './support/SavedGames.mjs';
import { mismatches } from './support/Screen.mjs';

const site = GameSite.forTheseTests();

test('the title is drawn', () => playGame(site, {}, (game) => game.waitForTitle()));

// Which saved files break, what the game says about it, and whether a game can still be resumed.
const brokenSaves = [
    { broken: 'the save', files: /\.txt$/, said: /the previous save .* is restored/, resumable: true },
    {
        broken: 'the save and the previous one',
        files: /\.txt(\.previous)?$/,
        said: /the game starts from a fresh state/,
        resumable: false,
    },
];

for (const { broken, files, said, resumable } of brokenSaves) {
    test(`with ${broken} broken in IndexedDB the title is still reached`, async () => {
        const profile = newProfileFolder();
        await playGame(
            site,
            {},
            async (game) => {
                await game.waitForTitle();
                // The new game's save and then the rug's: there is a previous save.
                await waitForSaveAfter(game.page, await startAndMoveTheRug(game));
            },
            { profile },
        );
        await inBrowser(async (browser) => {
            const page = await openBesideTheGame(browser, site.address);
            assert.ok((await breakSavedFiles(page, files)).length > 0, 'no saved file to break');
        }, { profile });
        await playGame(
            site,
            {},
            async (game) => {
                await game.waitForTitle();
                await game.waitForLine(/unreadable save file is kept as/);
                await game.waitForLine(said);
                assert.equal((await mismatches(game.page, [resumeShown])).length === 0, resumable);
            },
            { profile },
        );
    });
}
