// The browser tests trust the problem list to catch every fault the game's page could show;
// this proves it on pages of our own, one clean and one with a fault of each kind.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { Browser, newProfileFolder } from './support/Browser.mjs';
import { StaticServer } from './support/StaticServer.mjs';

const server = new StaticServer(path.join(import.meta.dirname, 'fixtures', 'pages'));
let address;
let browser;

before(async () => {
    address = await server.start();
    browser = await Browser.launch(newProfileFolder());
});
after(async () => {
    await browser?.close();
    await server.stop();
});

test('a clean page leaves no problem', async () => {
    const page = await browser.open(`${address}clean.html`);
    await page.waitForLine(/^page ready$/);
    assert.deepEqual(browser.problems, []);
});

test('every kind of fault is kept', async () => {
    browser.problems.length = 0;
    const page = await browser.open(`${address}faults.html`);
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
    assert.deepEqual(server.unanswered, ['GET /missing.json: 404']);
});

test('the server keeps to its folder', async () => {
    const response = await fetch(`${address}..%2f..%2fharness.test.mjs`);
    assert.equal(response.status, 404);
});
