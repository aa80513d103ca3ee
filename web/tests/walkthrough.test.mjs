// The whole solution, played in the browser by the same replay runner as on the desktop, from
// the title to the completion screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameSite, playGame } from './support/GameSite.mjs';

const site = GameSite.forTheseTests();

test('the walkthrough replay plays to the completion screen', () =>
    playGame(site, { replay: 'games/fernwick/walkthrough.replay' }, async (game) => {
        // The replay waits about 195 s of game time; the browser plays it in real time.
        assert.match(await game.replayOutcome(480), /every step passed/);
    }));
