// The saved games as the browser keeps them: the page mounts its save folder on IndexedDB
// (Emscripten's IDBFS: one database named as the folder, one record per path in the store
// FILE_DATA). Read and changed from any page of the game's origin.
const folder = '/data';

// A tab on an empty page of the game's origin (answered by the browser itself, with no request
// to the server), where the saves can be changed while the game does not run.
export async function openBesideTheGame(browser, address) {
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const blank = `${address}saves-at-rest.html`;
    await page.route(blank, (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!doctype html><link rel="icon" href="data:,">' }),
    );
    await page.goto(blank);
    await page.unroute(blank);
    return page;
}

// The saved files, as { path: modification time in ms }.
function savedFiles(page) {
    return page.evaluate(
        (folder) =>
            new Promise((resolve, reject) => {
                const opening = indexedDB.open(folder);
                opening.onerror = () => reject(opening.error);
                opening.onsuccess = () => {
                    const database = opening.result;
                    if (!database.objectStoreNames.contains('FILE_DATA')) {
                        database.close();
                        return resolve({});
                    }
                    const files = {};
                    const walk = database.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
                    walk.onerror = () => reject(walk.error);
                    walk.onsuccess = () => {
                        const cursor = walk.result;
                        if (!cursor) {
                            database.close();
                            return resolve(files);
                        }
                        if (cursor.value.contents) {
                            files[cursor.key] = new Date(cursor.value.timestamp).getTime();
                        }
                        cursor.continue();
                    };
                };
            }),
        folder,
    );
}

// Overwrites the saved files whose paths match `pattern` with bytes no save starts with, as a
// disk error or an interrupted write would leave them.
export function breakSavedFiles(page, pattern) {
    return page.evaluate(
        ({ folder, source }) =>
            new Promise((resolve, reject) => {
                const pattern = new RegExp(source);
                const opening = indexedDB.open(folder);
                opening.onerror = () => reject(opening.error);
                opening.onsuccess = () => {
                    const database = opening.result;
                    const transaction = database.transaction('FILE_DATA', 'readwrite');
                    const store = transaction.objectStore('FILE_DATA');
                    const broken = [];
                    store.openCursor().onsuccess = (event) => {
                        const cursor = event.target.result;
                        if (!cursor) {
                            return;
                        }
                        if (cursor.value.contents && pattern.test(cursor.key)) {
                            const contents = new TextEncoder().encode('not a saved game\n');
                            cursor.update({ ...cursor.value, contents, timestamp: new Date() });
                            broken.push(cursor.key);
                        }
                        cursor.continue();
                    };
                    transaction.oncomplete = () => {
                        database.close();
                        resolve(broken);
                    };
                    transaction.onerror = () => reject(transaction.error);
                };
            }),
        { folder, source: pattern.source },
    );
}

// Resolves once IndexedDB holds a save written at or after `since` (ms since the epoch); rejects
// after `seconds`.
export async function waitForSaveAfter(page, since, seconds = 10) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
        if (Object.values(await savedFiles(page)).some((time) => time >= since)) {
            return;
        }
        await page.waitForTimeout(100);
    }
    throw new Error(`no save reached IndexedDB in ${seconds} s: ${JSON.stringify(await savedFiles(page))}`);
}
