// The games popup in the browser, filled from the sample feeds that `./run web serve` serves
// beside the build.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameSite, playGame } from './support/GameSite.mjs';

const site = GameSite.forTheseTests();

// The popup's panel, and the first sample game's icon, as the feed's picture (not the
// placeholder drawn while it is missing).
const popupShown = [
    { what: 'the popup panel', x: 200, y: 400, colour: [59, 42, 26] },
    { what: "the first game's icon", x: 560, y: 300, colour: [47, 93, 124] },
    { what: 'the lighthouse on the icon', x: 629, y: 340, colour: [29, 43, 54] },
];

test('the popup opens with the sample feeds', () =>
    playGame(site, { replay: 'games/fernwick/popup.replay' }, async (game) => {
        assert.match(await game.replayOutcome(60), /every step passed/);
        await game.waitForScreen(popupShown, 5);
    }));
