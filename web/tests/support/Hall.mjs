// Places of the title and of the hall, the first room, in the game's 1280 x 720 frame (y
// downwards), and a first step of progress there: the rug slid aside shows the turntable plate set in the
// floor.
export const buttons = {
    play: [640, 350],
    resume: [640, 460],
    start: [640, 510],
    rug: [790, 582],
    // The menu's settings button, and once the menu is open its sound effects switch.
    settings: [1219, 130],
    soundEffects: [1086, 320],
};

export const resumeShown = { what: 'the Resume button', x: 530, y: 485, colour: [107, 62, 34] };
export const plateShown = { what: 'the turntable plate under the rug', x: 790, y: 600, colour: [138, 106, 42] };

// From the title of a run with no save: a new game, and the rug slid aside. Resolves to the
// time (ms since the epoch) just before the rug was tapped: its save comes after it.
export async function startAndMoveTheRug(game) {
    await game.tap(...buttons.play);
    await game.tap(...buttons.start);
    await game.waitForLine(/Data reset complete!/);
    const tapped = Date.now();
    await game.tap(...buttons.rug);
    await game.waitForScreen([plateShown], 10);
    return tapped;
}
