// The whole solution, played in the browser by the same replay runner as on the desktop, from
// the title to the completion screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameSite, playGame } from './support/GameSite.mjs';

const site = GameSite.forTheseTests();

// Flat areas of the completion screen's picture: the lodge at dawn.
const completionShown = [
    { what: 'the rising sun', x: 640, y: 470, colour: [255, 240, 192] },
    { what: 'a lit window of the lodge', x: 175, y: 455, colour: [242, 194, 106] },
    { what: 'the lodge wall', x: 300, y: 500, colour: [91, 53, 25] },
    { what: 'a fir', x: 1010, y: 500, colour: [47, 90, 53] },
    { what: 'the snow', x: 1200, y: 600, colour: [244, 246, 250] },
];

test('the walkthrough replay plays to the completion screen', () =>
    // The replay waits about 195 s of game time, played four times faster on the same clock.
    playGame(site, { replay: 'games/fernwick/walkthrough.replay', speed: 4 }, async (game) => {
        assert.match(await game.replayOutcome(480), /every step passed/);
        await game.waitForScreen(completionShown, 5);
    }));
