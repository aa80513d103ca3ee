// A finger reaches the game through the same pointer events as the mouse the other tests use:
// on a touch screen the title, the instructions and the menu answer each tap once. The keys
// reach it too: Tab moves the focus ring and Enter taps what it rings.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameSite, playGame } from './support/GameSite.mjs';
import { buttons } from './support/Hall.mjs';

const site = GameSite.forTheseTests();

test('a finger plays as the mouse does', () =>
    playGame(
        site,
        {},
        async (game) => {
            await game.waitForTitle();
            await game.touch(...buttons.play);
            await game.touch(...buttons.start);
            await game.waitForLine(/Data reset complete!/);
            // Each press of a menu button logs one click_fun line: the settings button opens the
            // menu, the switch turns the sound effects off.
            const before = game.watched.lines.length;
            await game.touch(...buttons.settings);
            await game.page.waitForTimeout(1000);
            await game.touch(...buttons.soundEffects);
            await game.page.waitForTimeout(1000);
            const presses = game.watched.lines.slice(before).filter((line) => /click_fun/.test(line));
            assert.equal(presses.length, 2, presses.join('\n'));
        },
        { hasTouch: true },
    ));

test('Tab and Enter start a game as taps do', () =>
    playGame(site, {}, async (game) => {
        await game.waitForTitle();
        // The Play button is the first place of the title a tap reaches, and then Start the
        // first of the instructions.
        for (let step = 0; step < 2; step++) {
            await game.page.keyboard.press('Tab');
            await game.page.waitForTimeout(300);
            await game.page.keyboard.press('Enter');
            await game.page.waitForTimeout(700);
        }
        // Logged by Start alone, once the new game begins.
        await game.waitForLine(/Data reset complete!/, 10);
    }));
