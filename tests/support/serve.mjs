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

// Kept at the top of the page's <head>, so that a browser without a log API
// (WebDriver) can still be asked for the page's errors: window.pageErrors.
const errorRecorder = `<script>
window.pageErrors = [];
addEventListener('error', (event) => pageErrors.push(String(event.message)));
addEventListener('unhandledrejection', (event) => pageErrors.push(String(event.reason)));
{ const logError = console.error.bind(console);
  console.error = (...parts) => { pageErrors.push(parts.map(String).join(' ')); logError(...parts); }; }
</script>`;

// Resolves to { origin, withheld, close() }. Options:
//   gzip            compress what the client accepts gzipped, as web hosts do
//   recordErrors    add the error recorder above to every HTML page
// Files whose names are in `withheld` (a Set, which may change while serving) answer 404.
export function serveFolder(folder, { gzip = false, recordErrors = false } = {}) {
    const withheld = new Set();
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
            if (recordErrors && type.startsWith('text/html')) {
                body = Buffer.from(body.toString('utf8').replace('<head>', `<head>\n${errorRecorder}`));
            }
            const headers = { 'Content-Type': type };
            if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
                body = gzipSync(body);
                headers['Content-Encoding'] = 'gzip';
                headers.Vary = 'Accept-Encoding';
            }
            response.writeHead(200, headers);
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                origin: `http://127.0.0.1:${server.address().port}`,
                withheld,
                close: () => new Promise((done) => {
                    server.closeAllConnections?.();
                    server.close(done);
                }),
            });
        });
    });
}
