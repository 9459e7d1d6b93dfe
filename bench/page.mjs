// Plays the show's page once in headless Chromium, in real time, and prints as
// JSON the moment of every hand-over to the terminal, on the page's own clock
// (milliseconds since main was called), its bytes, and when main returned.
//   node bench/page.mjs PAGE_FOLDER
import { resolve } from 'node:path';
import { fail, launchChromium } from '../tests/support/browser.mjs';
import { serveFolder } from '../tests/support/serve.mjs';

const folder = process.argv[2];
if (!folder) fail('usage: page.mjs PAGE_FOLDER');
const server = await serveFolder(resolve(folder));
const browser = await launchChromium();
try {
    const page = await browser.newPage();
    await page.goto(`${server.origin}/`, { waitUntil: 'load' });
    await page.waitForFunction(() => show.ended, { timeout: 120000, polling: 500 });
    const record = await page.evaluate(() => ({
        exitStatus: show.exitStatus,
        endedAt: show.endedAt,
        handOvers: show.handOvers.map((handOver) => ({ at: handOver.at, bytes: [...handOver.bytes] })),
    }));
    console.log(JSON.stringify(record));
} finally {
    await browser.close();
    await server.close();
}
