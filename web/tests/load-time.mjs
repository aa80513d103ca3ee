// How long a player waits for the title: from the navigation to the first frame whose canvas
// shows the title's art at its places, in headless Chromium over loopback, each time in a new
// profile (nothing cached). Prints every run and the median; it asserts nothing.
//   node web/tests/load-time.mjs [RUNS]     (after ./run web; RUNS defaults to 5)
import { inBrowser } from './support/Browser.mjs';
import { Game, GameSite } from './support/GameSite.mjs';
import { placeMatches, titlePlaces } from './support/Screen.mjs';

// Runs in the page from its start: reads the title's places off the canvas at every animation
// frame (one pixel each, so the probe costs next to nothing) until all show the title.
function watchForTitle({ places, source }) {
    const matches = new Function(`return (${source})`)();
    const probe = () => {
        const canvas = document.querySelector('canvas');
        const context = canvas && canvas.width > 0 ? canvas.getContext('2d') : null;
        if (context) {
            const scale = Math.min(canvas.width / 1280, canvas.height / 720);
            const left = (canvas.width - 1280 * scale) / 2;
            const top = (canvas.height - 720 * scale) / 2;
            const drawn = places.every((place) => {
                const x = Math.floor(left + (place.x + 0.5) * scale);
                const y = Math.floor(top + (place.y + 0.5) * scale);
                return matches(place, context.getImageData(x, y, 1, 1).data);
            });
            if (drawn) {
                window.fwTitleDrawnAt = performance.now();
                return;
            }
        }
        requestAnimationFrame(probe);
    };
    requestAnimationFrame(probe);
}

function measureOnce(site) {
    return inBrowser(async (browser) => {
        await browser.context.addInitScript(watchForTitle, {
            places: titlePlaces,
            source: placeMatches.toString(),
        });
        const game = await Game.open(browser, site);
        await game.page.waitForFunction(() => window.fwTitleDrawnAt !== undefined, null, { timeout: 30000 });
        const own = await game.waitForLine(/first whole frame drawn after/);
        return {
            title: await game.page.evaluate(() => window.fwTitleDrawnAt),
            own: Number(/after (\d+)/.exec(own)[1]),
        };
    });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const runs = Number(process.argv[2] ?? 5);
const site = new GameSite();
await site.start();
try {
    const figures = [];
    for (let run = 1; run <= runs; run++) {
        const figure = await measureOnce(site);
        figures.push(figure);
        console.log(
            `run ${run}: title drawn ${Math.round(figure.title)} ms after navigation ` +
                `(the game's own first whole frame: ${figure.own} ms)`,
        );
    }
    const title = median(figures.map((figure) => figure.title));
    console.log(`median of ${runs}: ${Math.round(title)} ms (bar: 1500 ms)`);
} finally {
    site.stop();
}
