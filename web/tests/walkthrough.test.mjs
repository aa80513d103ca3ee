// The whole solution, played in the browser by the same replay runner as on the desktop, from
// the title to the completion screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Browser, newProfileFolder } from './support/Browser.mjs';
import { Game, GameSite } from './support/GameSite.mjs';

let site;
before(async () => {
    site = await GameSite.start();
});
after(() => site.stop());

test('the walkthrough replay plays to the completion screen', async () => {
    const browser = await Browser.launch(newProfileFolder());
    try {
        const game = await Game.open(browser, site, { replay: 'games/fernwick/walkthrough.replay' });
        // The replay waits about 195 s of game time; the browser plays it in real time.
        assert.match(await game.replayOutcome(480), /every step passed/);
        await game.page.screenshot({ path: '/tmp/wt-title/end.png' });
        assert.deepEqual(browser.problems, []);
    } finally {
        await browser.close();
    }
});
