// Debian's Chromium, headless, driven through playwright-core, with a profile folder of its own
// so that a test can close the browser and start it again over the same IndexedDB. Everything
// that would show up red in the developer console is kept as a problem: console errors,
// uncaught exceptions and unhandled rejections, failed requests and error responses.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

// FW_CHROMIUM names another browser; otherwise the chromium found on PATH.
function chromiumPath() {
    if (process.env.FW_CHROMIUM) {
        return process.env.FW_CHROMIUM;
    }
    try {
        return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
    } catch {
        throw new Error('chromium is not on PATH (./run deps test installs it; FW_CHROMIUM names another)');
    }
}

// Without these Chromium keeps calling out to its own services, which a closed network refuses.
const quietArguments = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
];

// A new, empty profile folder, removed when the test process ends.
const profiles = [];
process.on('exit', () => profiles.forEach((folder) => fs.rmSync(folder, { recursive: true, force: true })));

export function newProfileFolder() {
    profiles.push(fs.mkdtempSync(path.join(os.tmpdir(), 'fernwick-browser-')));
    return profiles.at(-1);
}

export class Browser {
    // Starts the browser over `profile` (a folder, kept by the caller across launches).
    static async launch(profile, { hasTouch = false } = {}) {
        const context = await chromium.launchPersistentContext(profile, {
            executablePath: chromiumPath(),
            headless: true,
            args: quietArguments,
            viewport: { width: 1280, height: 720 },
            hasTouch,
        });
        return new Browser(context);
    }

    constructor(context) {
        this.context = context;
        this.problems = [];
        context.on('console', (message) => {
            if (message.type() === 'error') {
                this.problems.push(`console error: ${message.text()}`);
            }
        });
        context.on('weberror', (error) => this.problems.push(`uncaught: ${error.error().message}`));
        context.on('requestfailed', (request) => {
            const reason = request.failure()?.errorText;
            // A request still in flight when the page reloads or closes is cancelled by the
            // browser itself; that is no fault of the page or the server.
            if (reason !== 'net::ERR_ABORTED') {
                this.problems.push(`request failed: ${request.url()} (${reason})`);
            }
        });
        context.on('response', (response) => {
            if (response.status() >= 400) {
                this.problems.push(`HTTP ${response.status()}: ${response.url()}`);
            }
        });
    }

    // The browser's first tab, watched from before it navigates to `url`.
    async open(url) {
        const page = this.context.pages()[0] ?? (await this.context.newPage());
        const watched = new WatchedPage(page);
        await page.goto(url);
        return watched;
    }

    async close() {
        await this.context.close();
    }
}

// Runs `use(browser)` in a browser over `profile` (a new one by default), with a touch screen
// when `hasTouch`; checks that the browser showed no problem meanwhile, and closes it whatever
// happened.
export async function inBrowser(use, { profile = newProfileFolder(), hasTouch = false } = {}) {
    const browser = await Browser.launch(profile, { hasTouch });
    try {
        const result = await use(browser);
        assert.deepEqual(browser.problems, [], 'the browser showed problems');
        return result;
    } finally {
        await browser.close();
    }
}

// A page whose console lines are kept in order, so a test can wait for the lines the game logs.
class WatchedPage {
    constructor(page) {
        this.page = page;
        this.lines = [];
        this.waiters = [];
        page.on('console', (message) => this.add(message.text()));
    }

    add(line) {
        this.lines.push(line);
        for (const waiter of [...this.waiters]) {
            if (waiter.pattern.test(line)) {
                waiter.resolve(line);
            }
        }
    }

    // Resolves to the first console line (already logged or still to come) that matches
    // `pattern`; rejects after `seconds`, quoting the last lines seen.
    waitForLine(pattern, seconds = 30) {
        const seen = this.lines.find((line) => pattern.test(line));
        if (seen !== undefined) {
            return Promise.resolve(seen);
        }
        return new Promise((resolve, reject) => {
            const waiter = { pattern };
            const timer = setTimeout(() => {
                this.waiters.splice(this.waiters.indexOf(waiter), 1);
                const tail = this.lines.slice(-15).join('\n  ');
                reject(new Error(`no console line matched ${pattern} in ${seconds} s; last lines:\n  ${tail}`));
            }, seconds * 1000);
            waiter.resolve = (line) => {
                clearTimeout(timer);
                this.waiters.splice(this.waiters.indexOf(waiter), 1);
                resolve(line);
            };
            this.waiters.push(waiter);
        });
    }
}
