// Plays the show's page once in headless Chromium or Firefox, in real time, and
// prints as JSON the moment of every hand-over to the terminal, on the page's
// own clock (milliseconds since main was called), its bytes, and when main returned.
//   node bench/page.mjs PAGE_FOLDER chromium|firefox
import { resolve } from 'node:path';
import { fail } from '../tests/support/browser.mjs';
import { openEngine } from '../tests/support/engines.mjs';
import { serveFolder } from '../tests/support/serve.mjs';

const [folder, engineName] = process.argv.slice(2);
if (!folder || !['chromium', 'firefox'].includes(engineName)) fail('usage: page.mjs PAGE_FOLDER chromium|firefox');
const server = await serveFolder(resolve(folder));
const engine = await openEngine(engineName, [server.origin]);
try {
    await engine.goto(`${server.origin}/`);
    await engine.waitUntil(() => window.show?.ended === true, 120000);
    const record = await engine.evaluate(() => ({
        exitStatus: show.exitStatus,
        endedAt: show.endedAt,
        handOvers: show.handOvers.map((handOver) => ({ at: handOver.at, bytes: [...handOver.bytes] })),
    }));
    console.log(JSON.stringify(record));
} finally {
    await engine.close();
    await server.close();
}
