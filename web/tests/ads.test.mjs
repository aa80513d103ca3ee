// The web advertising as the page sees it: which of its functions the game calls, for a puzzle
// skip and for a new game on the portals of each provider's list in the sample routing feed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameSite, playGame } from './support/GameSite.mjs';
import { buttons } from './support/Hall.mjs';

const site = GameSite.forTheseTests();

async function waitForAdCalls(game, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until && (await game.adCalls()).length === 0) {
        await game.page.waitForTimeout(200);
    }
    return game.adCalls();
}

test('a puzzle skip calls gd_ad_fun', () =>
    // A portal of the second provider, so that the new game's own advertisement is not gd's.
    playGame(site, { domain: 'playhall.example', replay: 'browser-tests/skip.replay' }, async (game) => {
        assert.match(await game.replayOutcome(60), /every step passed/);
        assert.deepEqual(await game.adCalls(), ['a4g_ad_fun', 'gd_ad_fun']);
    }));

// The sample feed's lists, a domain of each, and a domain in none (its others_ad names the
// first provider's list, which waits 20 s).
const routes = [
    { domain: 'portal-one.example', said: 'run_gd_ad', called: 'gd_ad_fun' },
    { domain: 'vellgames.example', said: 'run_cpm', called: 'cpm_ad_fun' },
    { domain: 'playhall.example', said: 'run_a4g_ad', called: 'a4g_ad_fun' },
    { domain: 'gamesquare.example', said: 'run_adinplay_ad', called: 'adinplay_ad_fun' },
    { domain: 'elsewhere.example', said: 'other_gd_ad', called: 'gd_ad_fun' },
];

test("a new game calls the page function of the portal's provider", { concurrency: true }, (t) =>
    Promise.all(
        routes.map(({ domain, said, called }) =>
            t.test(`on ${domain}: ${called}`, () =>
                playGame(site, { domain }, async (game) => {
                    await game.waitForTitle();
                    await game.waitForLine(/json_loaded/);
                    await game.tap(...buttons.play);
                    await game.tap(...buttons.start);
                    await game.waitForLine(new RegExp(`\\] ${said}$`));
                    assert.deepEqual(await waitForAdCalls(game, 30), [called]);
                }),
            ),
        ),
    ));
