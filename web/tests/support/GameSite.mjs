// The web build served as `./run web serve` serves it (the same server, on a free port), and the
// game opened in a browser tab: taps where a player would tap, the title recognised by its
// pixels, and the page's advertising functions watched.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { inBrowser } from './Browser.mjs';
import { mismatches, titlePlaces } from './Screen.mjs';

const repository = path.resolve(import.meta.dirname, '..', '..', '..');
// FW_WEB_BUILD names another build folder than the one `./run web` builds.
const buildFolder = process.env.FW_WEB_BUILD ?? path.join(repository, 'build', 'web');

const pageFunctions = ['gd_ad_fun', 'a4g_ad_fun', 'adinplay_ad_fun', 'cpm_ad_fun'];

// Runs in every page before the page's own script: each advertising function the page defines
// is wrapped, so that its calls are counted in window.fwAdCalls, in order.
function countPageFunctionCalls(names) {
    if (window.fwAdCalls) {
        return;
    }
    window.fwAdCalls = [];
    for (const name of names) {
        let pageFunction;
        Object.defineProperty(window, name, {
            configurable: true,
            get: () => (...args) => {
                window.fwAdCalls.push(name);
                return pageFunction(...args);
            },
            set: (value) => {
                pageFunction = value;
            },
        });
    }
}

// The replays of web/tests/fixtures/replays, as if served beside the build under
// browser-tests/ (the browser answers them; the build folder stays as `./run web` made it).
async function serveFixtureReplays(browser, address) {
    const folder = path.join(import.meta.dirname, '..', 'fixtures', 'replays');
    await browser.context.route(`${address}browser-tests/*.replay`, (route) => {
        const name = path.basename(new URL(route.request().url()).pathname);
        route.fulfill({ contentType: 'text/plain', body: fs.readFileSync(path.join(folder, name)) });
    });
}

export class GameSite {
    // A site served for the tests of the calling file: started before the first, stopped after
    // the last.
    static forTheseTests(folder = buildFolder) {
        const site = new GameSite(folder);
        before(() => site.start());
        after(() => site.stop());
        return site;
    }

    // Serves `folder` as the build; the game folder is always the source tree's.
    constructor(folder = buildFolder) {
        this.folder = folder;
    }

    // Starts the server; resolves once it has printed its address.
    async start() {
        if (this.folder === buildFolder && !fs.existsSync(path.join(buildFolder, 'index.html'))) {
            throw new Error(`no web build in ${buildFolder}: ./run web builds it`);
        }
        this.server = spawn(
            'python3',
            [path.join(repository, 'web', 'serve.py'), this.folder, path.join(repository, 'games'), '0'],
            { stdio: ['ignore', 'pipe', 'pipe'] },
        );
        // Kept rather than shown: a browser closed mid-download leaves the server a broken pipe
        // to report, which is no fault of the game.
        let reported = '';
        this.server.stderr.on('data', (data) => {
            reported += data;
        });
        this.address = await new Promise((resolve, reject) => {
            let printed = '';
            this.server.stdout.on('data', (data) => {
                printed += data;
                const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(printed);
                if (found) {
                    resolve(found[0]);
                }
            });
            this.server.once('exit', (status) =>
                reject(new Error(`the web server ended (${status}): ${printed}${reported}`)),
            );
        });
    }

    // The game's address with the given query (every log line is asked for).
    url(query = {}) {
        return `${this.address}?${new URLSearchParams({ log: 'info', ...query })}`;
    }

    stop() {
        this.server?.kill();
    }
}

// Opens the game with `query` (as for GameSite.url) in a browser (`options` as for inBrowser),
// runs `play(game)`, and checks that the browser showed no problem meanwhile.
export function playGame(site, query, play, options = {}) {
    return inBrowser(async (browser) => play(await Game.open(browser, site, query)), options);
}

// The browsers whose pages count the advertising calls and are served the fixture replays.
const prepared = new WeakSet();

export class Game {
    // Opens the game in the browser's tab; `query` as for GameSite.url.
    static async open(browser, site, query = {}) {
        if (!prepared.has(browser)) {
            prepared.add(browser);
            await browser.context.addInitScript(countPageFunctionCalls, pageFunctions);
            await serveFixtureReplays(browser, site.address);
        }
        return new Game(await browser.open(site.url(query)));
    }

    constructor(watched) {
        this.watched = watched;
        this.page = watched.page;
    }

    // Resolves once screenshots show every place of `places` in its colour; rejects after
    // `seconds` with what differed.
    async waitForScreen(places, seconds = 30) {
        const until = Date.now() + seconds * 1000;
        let differences = [];
        while (Date.now() < until) {
            differences = await mismatches(this.page, places);
            if (differences.length === 0) {
                return;
            }
            await this.page.waitForTimeout(100);
        }
        throw new Error(`not shown in ${seconds} s:\n  ${differences.join('\n  ')}`);
    }

    waitForTitle(seconds) {
        return this.waitForScreen(titlePlaces, seconds);
    }

    // A click at a place of the game's 1280 x 720 frame (y downwards), wherever the page has
    // letterboxed the canvas.
    async tap(x, y) {
        await this.page.mouse.click(...(await this.pagePoint(x, y)));
    }

    // The same with a finger (the browser needs a touch screen).
    async touch(x, y) {
        await this.page.touchscreen.tap(...(await this.pagePoint(x, y)));
    }

    async pagePoint(x, y) {
        const box = await this.page.locator('canvas').first().boundingBox();
        const scale = Math.min(box.width / 1280, box.height / 720);
        return [box.x + (box.width - 1280 * scale) / 2 + x * scale, box.y + (box.height - 720 * scale) / 2 + y * scale];
    }

    // The advertising functions the page called so far, in order.
    adCalls() {
        return this.page.evaluate(() => window.fwAdCalls);
    }

    // Resolves to the replay runner's last line: "every step passed", or the failing line.
    async replayOutcome(seconds) {
        return this.waitForLine(/^fernwick: replay .*: (every step passed|line \d+)/, seconds);
    }

    waitForLine(pattern, seconds) {
        return this.watched.waitForLine(pattern, seconds);
    }
}
