// A static server for a folder, on a free port of the loopback interface.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
};

// The page's errors, kept from its first script on in window.pageErrors, so
// that a browser without a log API (WebDriver) can still be asked for them.
export function recordErrorsInPage() {
    if (Array.isArray(window.pageErrors)) return;
    window.pageErrors = [];
    addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
    addEventListener('unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
    const logError = console.error.bind(console);
    console.error = (...parts) => {
        window.pageErrors.push(parts.map(String).join(' '));
        logError(...parts);
    };
}
const errorRecorder = `<script>(${recordErrorsInPage})();</script>`;

// Resolves to { origin, withheld, pageScripts, close() }. Options:
//   gzip            compress what the client accepts gzipped, as web hosts do
//   recordErrors    add the error recorder above at the top of every HTML page's <head>
// Files whose names are in `withheld` (a Set, which may change while serving) answer 404.
// Scripts whose sources are in `pageScripts` (an array, which may change too) run
// first in every HTML page, after the recorder, before the page's own: for a
// driver that cannot run a script before them (WebDriver).
export function serveFolder(folder, { gzip = false, recordErrors = false } = {}) {
    const withheld = new Set();
    const pageScripts = [];
    const server = createServer(async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(folder, path === '/' ? 'index.html' : path);
        if (!file.startsWith(folder)) {
            response.writeHead(403).end();
            return;
        }
        try {
            if (withheld.has(path.replace(/^\//, ''))) throw new Error('withheld');
            let body = await readFile(file);
            const type = types[extname(file)] ?? 'application/octet-stream';
            if ((recordErrors || pageScripts.length > 0) && type.startsWith('text/html')) {
                const html = body.toString('utf8');
                const head = /<head\b[^>]*>/i.exec(html);
                // Without it no error of the page would be seen: say so, rather than serve the page bare.
                if (!head) throw new Error(`no <head> in ${path} for the error recorder`);
                const at = head.index + head[0].length;
                const first =
                    (recordErrors ? errorRecorder : '')
                    + pageScripts.map((source) => `<script>${source}</script>`).join('');
                body = Buffer.from(`${html.slice(0, at)}\n${first}${html.slice(at)}`);
            }
            const headers = { 'Content-Type': type };
            if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
                body = gzipSync(body);
                headers['Content-Encoding'] = 'gzip';
                headers.Vary = 'Accept-Encoding';
            }
            response.writeHead(200, headers);
            response.end(body);
        } catch (error) {
            if (error.message.startsWith('no <head>')) console.log(`FAILED: ${error.message}`);
            response.writeHead(error.message.startsWith('no <head>') ? 500 : 404).end();
        }
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                origin: `http://127.0.0.1:${server.address().port}`,
                withheld,
                pageScripts,
                close: () =>
                    new Promise((done) => {
                        server.closeAllConnections?.();
                        server.close(done);
                    }),
            });
        });
    });
}
