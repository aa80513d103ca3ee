// Serves a folder on loopback, as a portal would serve the web build: the browser tests load the
// game from it. Every request that the folder cannot answer is kept, so a test can fail on it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    // Streaming compilation of the wasm needs its own type.
    '.wasm': 'application/wasm',
    '.json': 'application/json; charset=utf-8',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.wav': 'audio/wav',
    '.ogg': 'audio/ogg',
    '.mp3': 'audio/mpeg',
    '.css': 'text/css; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
    '.replay': 'text/plain; charset=utf-8',
    '.data': 'application/octet-stream',
};

export class StaticServer {
    // Serves `folder` (symbolic links inside it are followed) once `start` has resolved.
    constructor(folder) {
        this.folder = path.resolve(folder);
        this.unanswered = [];
        this.server = http.createServer((request, response) => this.answer(request, response));
    }

    // Listens on a free port of 127.0.0.1; resolves to the address of the folder's root.
    async start() {
        await new Promise((resolve, reject) => {
            this.server.once('error', reject);
            this.server.listen(0, '127.0.0.1', resolve);
        });
        return `http://127.0.0.1:${this.server.address().port}/`;
    }

    async stop() {
        this.server.closeAllConnections();
        await new Promise((resolve) => this.server.close(resolve));
    }

    answer(request, response) {
        const url = new URL(request.url, 'http://127.0.0.1');
        const file = this.fileFor(decodeURIComponent(url.pathname));
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            return this.refuse(request, response, 405);
        }
        fs.stat(file ?? '', (error, stat) => {
            if (error || !stat.isFile()) {
                return this.refuse(request, response, 404);
            }
            const type = contentTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
            response.writeHead(200, {
                'Content-Type': type,
                'Content-Length': stat.size,
                'Cache-Control': 'no-store',
            });
            if (request.method === 'HEAD') {
                return response.end();
            }
            fs.createReadStream(file).pipe(response);
        });
    }

    // The file a path names, or null for a path that leaves the folder.
    fileFor(urlPath) {
        const relative = urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath;
        const file = path.resolve(this.folder, `.${path.posix.normalize(relative)}`);
        return file === this.folder || file.startsWith(this.folder + path.sep) ? file : null;
    }

    refuse(request, response, status) {
        this.unanswered.push(`${request.method} ${request.url}: ${status}`);
        response.writeHead(status, { 'Content-Type': 'text/plain' });
        response.end(`${status}\n`);
    }
}
