// The browser tests trust the problem list to catch every fault the game's page could show;
// this proves it on pages of our own, one clean and one with a fault of each kind, served by
// the same server as the game.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { inBrowser, Browser, newProfileFolder } from './support/Browser.mjs';
import { GameSite } from './support/GameSite.mjs';

const site = GameSite.forTheseTests(path.join(import.meta.dirname, 'fixtures', 'pages'));

test('a clean page leaves no problem', () =>
    inBrowser(async (browser) => {
        const page = await browser.open(`${site.address}clean.html`);
        await page.waitForLine(/^page ready$/);
    }));

test('every kind of fault is kept', async () => {
    const browser = await Browser.launch(newProfileFolder());
    try {
        const page = await browser.open(`${site.address}faults.html`);
        await page.waitForLine(/^page ready$/);
        await page.page.waitForTimeout(200);
        const expected = [
            /^console error: drawn wrong$/,
            /^uncaught: thrown in a timer$/,
            /^uncaught: nobody waits for this$/,
            /^HTTP 404: .*\/missing\.json$/,
        ];
        for (const pattern of expected) {
            assert.ok(
                browser.problems.some((problem) => pattern.test(problem)),
                `${pattern} not among:\n${browser.problems.join('\n')}`,
            );
        }
    } finally {
        await browser.close();
    }
});

test('the server keeps to its folders', async () => {
    for (const outside of ['..%2f..%2fharness.test.mjs', 'games/..%2f..%2frun']) {
        assert.equal((await fetch(`${site.address}${outside}`)).status, 404, outside);
    }
});
