// The show's page in headless Chromium, served from its folder on loopback.
//   node check-page.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   virtual   the whole show in Chromium's virtual time (a second or two): every hand-over's
//             bytes and moment, the bar after chosen frames, the final screen read back from
//             xterm.js, a screenshot of it, and playing it again; every request to another
//             origin is refused and counted
//   fallback  without JavaScript, and without WebAssembly: a plain message
//   real      one run in real time: nothing early, the whole show within its bounds
// The expected show and screen come from EXPECTED_SHOW_PROGRAM, which prints the
// tests' hand-written tables.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launchChromium } from '../support/browser.mjs';
import { serveFolder } from '../support/serve.mjs';

const [check, pageFolder, expectedProgram, artefacts] = process.argv.slice(2);
if (!['virtual', 'fallback', 'real'].includes(check) || !pageFolder || !expectedProgram || !artefacts) {
    fail('usage: check-page.mjs virtual|fallback|real PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER');
}
const expected = JSON.parse(execFileSync(expectedProgram, { encoding: 'utf8' }));
mkdirSync(artefacts, { recursive: true });

const framePrefix = '\r\x1b[1;32m';
// How late a real run may be, and how early a hand-over may seem on a clock
// that the browser coarsens to 0.1 ms.
const lateness = 7000;
const earliness = 1;
// In virtual time every pause lasts exactly its length.
const virtualTolerance = 0.25;
const colours = { '-1': 'default', 1: 'red', 2: 'green', 4: 'blue' };

let failures = 0;
function expect(ok, what) {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures += 1;
    return ok;
}

function bytesToText(bytes) {
    return Buffer.from(bytes).toString('latin1');
}

// The page's record of the hand-overs, with their bytes as plain arrays.
function readShow(page) {
    return page.evaluate(() => ({
        startedAt: show.startedAt,
        ended: show.ended,
        endedAt: show.endedAt,
        exitStatus: show.exitStatus,
        handOvers: show.handOvers.map((handOver) => ({ at: handOver.at, bytes: [...handOver.bytes] })),
    }));
}

// Each hand-over against the expected write of the same rank: its bytes, and
// its moment within [due - early, due + late].
function expectHandOvers(record, early, late, how) {
    const { writes } = expected;
    expect(record.handOvers.length === writes.length,
        `${record.handOvers.length} hand-overs to the terminal, one per flush (${writes.length})`);
    const stream = record.handOvers.map((handOver) => bytesToText(handOver.bytes)).join('');
    const wanted = writes.map((write) => bytesToText(write.bytes)).join('');
    expect(stream === wanted, `the bytes are the show's, byte for byte (${stream.length} of ${wanted.length})`);
    let wrongBytes = 0;
    let earlyOnes = 0;
    let lateOnes = 0;
    let worst = 0;
    for (let index = 0; index < Math.min(writes.length, record.handOvers.length); index += 1) {
        const handOver = record.handOvers[index];
        if (bytesToText(handOver.bytes) !== bytesToText(writes[index].bytes)) wrongBytes += 1;
        const error = handOver.at - writes[index].at;
        if (error < -early) earlyOnes += 1;
        if (error > late) lateOnes += 1;
        worst = Math.max(worst, Math.abs(error));
    }
    expect(wrongBytes === 0, `every hand-over holds the bytes of its flush (${wrongBytes} do not)`);
    expect(earlyOnes === 0, `no hand-over before its moment (${earlyOnes} early)`);
    expect(lateOnes === 0, `every hand-over ${how} (${lateOnes} late; worst off by ${worst.toFixed(2)} ms)`);
    const first = record.handOvers[0]?.at ?? -1;
    expect(first >= 10000 - early && first <= 10000 + late, `the first hand-over at 10 s (${first.toFixed(2)} ms)`);
    expect(record.ended && record.exitStatus === 0, `main returned 0 (${record.exitStatus})`);
    const end = record.endedAt ?? -1;
    expect(end >= expected.totalMillis - early && end <= expected.totalMillis + late,
        `the show ends after its ${expected.totalMillis} ms of pauses (${end.toFixed(2)} ms)`);
}

// Lines of the terminal as xterm.js holds them: text, and per written cell its
// boldness and colour (palette index, -1 for the default).
function readScreen(page) {
    return page.evaluate(() => {
        const buffer = show.terminal.buffer.active;
        const lines = [];
        for (let row = 0; row < show.terminal.rows; row += 1) {
            const line = buffer.getLine(buffer.viewportY + row);
            const cells = [];
            for (let column = 0; column < show.terminal.cols; column += 1) {
                const cell = line.getCell(column);
                if (cell.getChars() === '') break;
                cells.push({ bold: cell.isBold() !== 0, colour: cell.isFgDefault() ? -1 : cell.getFgColor() });
            }
            lines.push({ text: line.translateToString(false, 0, cells.length), cells });
        }
        return { lines, cursorRow: buffer.cursorY, cursorColumn: buffer.cursorX };
    });
}

function expectLine(line, wantedText, bold, colour, where) {
    let ok = expect(line.text === wantedText, `${where} reads ${JSON.stringify(wantedText)}` +
        (line.text === wantedText ? '' : ` (it reads ${JSON.stringify(line.text)})`));
    const wrong = line.cells.filter((cell) => cell.bold !== bold || cell.colour !== colour).length;
    ok = expect(wrong === 0, `${where} is ${bold ? 'bold ' : ''}${colours[colour]} in every cell (${wrong} cells are not)`)
        && ok;
    return ok;
}

async function withPage(run) {
    const server = await serveFolder(resolve(pageFolder));
    const browser = await launchChromium();
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 900, height: 700 });
        const refused = [];
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            if (new URL(request.url()).origin === server.origin || request.url().startsWith('data:')) {
                request.continue();
            } else {
                refused.push(request.url());
                request.abort('blockedbyclient');
            }
        });
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('console', (message) => {
            if (message.type() === 'error') errors.push(message.text());
        });
        await run(page, server.origin);
        expect(refused.length === 0, `nothing is fetched from another origin (${refused.join(' ') || 'none'})`);
        expect(errors.length === 0, `no error in the page (${errors.join('; ') || 'none'})`);
    } finally {
        await browser.close();
        await server.close();
    }
}

// Chromium's virtual time: timers fire at once, in order, and the page's clock
// says they fired exactly on time.
function virtualClock(page, client) {
    let expired = null;
    client.on('Emulation.virtualTimeBudgetExpired', () => expired?.());
    async function grant(milliseconds, waitForNavigation = false) {
        const done = new Promise((resolveExpiry) => {
            expired = resolveExpiry;
        });
        await client.send('Emulation.setVirtualTimePolicy',
            { policy: 'pauseIfNetworkFetchesPending', budget: milliseconds, waitForNavigation });
        await done;
    }
    return {
        // Opens the page and lets virtual time run until main has been called.
        async open(url) {
            const granted = grant(100, true);
            page.goto(url, { timeout: 0 }).catch(() => {});
            await granted;
            await this.untilStarted();
        },
        // Lets virtual time run until main has been called.
        async untilStarted() {
            const started = () => page.evaluate(() => window.show?.startedAt > 0).catch(() => false);
            for (let tries = 0; !(await started()); tries += 1) {
                if (tries === 200) fail('the show never started');
                await grant(100);
            }
        },
        // Lets virtual time run while `work` waits for the page to draw frames.
        async during(work) {
            let finished = false;
            const result = work().finally(() => {
                finished = true;
            });
            for (let tries = 0; !finished && tries < 100; tries += 1) await grant(50);
            return result;
        },
        // Lets virtual time run until `moment` milliseconds after main was called.
        async runUntil(moment) {
            const now = await page.evaluate(() => performance.now() - show.startedAt);
            if (moment > now) await grant(moment - now);
        },
    };
}

async function checkInVirtualTime() {
    await withPage(async (page, origin) => {
        const client = await page.createCDPSession();
        const clock = virtualClock(page, client);
        await page.goto('data:text/html,', { waitUntil: 'load' });
        await clock.open(`${origin}/`);

        // The bar after chosen frames, each read back 40 ms into its pause.
        const frameWrites = expected.writes.filter((write) => bytesToText(write.bytes).includes(`${framePrefix}[`));
        expect(frameWrites.length === expected.frames.length, `${frameWrites.length} frames in the expected show`);
        for (const percent of [0, 1, 2, 57, 98]) {
            await clock.runUntil(frameWrites[percent].at + 40);
            const screen = await readScreen(page);
            const visible = expected.frames[percent].slice(framePrefix.length);
            expectLine(screen.lines[4], visible, true, 2, `after the ${percent} % frame, line 5`);
            expect(screen.cursorRow === 4 && screen.cursorColumn === 57,
                `after the ${percent} % frame, the cursor is behind the percent sign (${screen.cursorColumn})`);
        }

        await clock.runUntil(expected.totalMillis + 1000);
        expectHandOvers(await readShow(page), virtualTolerance, virtualTolerance, 'exactly on time');

        const screen = await readScreen(page);
        expected.finalScreen.forEach((line, row) => {
            expectLine(screen.lines[row], line.text, line.bold, line.colour, `line ${row + 1}`);
        });
        const restBlank = screen.lines.slice(expected.finalScreen.length).every((line) => line.text === '');
        expect(restBlank, 'lines 21 to 24 are blank');
        expect(screen.cursorRow === 20 && screen.cursorColumn === 0, 'the cursor ends at the start of line 21');

        // The DOM renderer: the screen's text is in the page, for selection and assistive technology.
        const inPage = await page.evaluate(() => ({
            text: document.querySelector('#terminal .xterm-rows')?.textContent ?? '',
            canvases: document.querySelectorAll('#terminal canvas').length,
        }));
        const missing = expected.finalScreen.filter((line) => !inPage.text.includes(line.text));
        expect(missing.length === 0 && inPage.canvases === 0,
            `the screen's text is in the page's DOM, drawn without a canvas (${missing.length} lines missing)`);
        const shot = join(artefacts, 'page-final-screen.png');
        const terminal = await page.$('#terminal');
        await clock.during(() => terminal.screenshot({ path: shot }));
        console.log(`the final screen is in ${shot}`);

        // Once it is over, the visitor may play it again: a new run from the start.
        const replay = await page.$('#replay:not([hidden])');
        if (expect(replay !== null, 'the page offers to play the show again')) {
            await clock.during(() => replay.click());
            await clock.untilStarted();
            await clock.runUntil(9999);
            expect((await readShow(page)).handOvers.length === 0, 'played again, it starts with ten seconds of silence');
            await clock.runUntil(expected.totalMillis + 1000);
            const again = await readShow(page);
            const stream = again.handOvers.map((handOver) => bytesToText(handOver.bytes)).join('');
            const wanted = expected.writes.map((write) => bytesToText(write.bytes)).join('');
            expect(again.ended && stream === wanted, 'played again, it plays the whole show once more');
        }
    });
}

async function checkFallbacks() {
    await withPage(async (page, origin) => {
        await page.evaluateOnNewDocument(() => {
            delete globalThis.WebAssembly;
        });
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        const status = await page.$eval('#status', (element) => element.textContent);
        expect(status.includes('WebAssembly'), `without WebAssembly, a plain message: ${JSON.stringify(status)}`);
    });
    await withPage(async (page, origin) => {
        await page.setJavaScriptEnabled(false);
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        const text = await page.$eval('main', (element) => element.innerText);
        expect(text.includes('activez JavaScript'), 'without JavaScript, a plain message');
    });
}

async function checkInRealTime() {
    let record;
    await withPage(async (page, origin) => {
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        await page.waitForFunction(() => show.ended, { timeout: expected.totalMillis + 60000, polling: 500 });
        record = await readShow(page);
    });
    expectHandOvers(record, earliness, lateness, `within ${lateness / 1000} s of its moment`);
}

if (check === 'virtual') await checkInVirtualTime();
else if (check === 'fallback') await checkFallbacks();
else await checkInRealTime();
console.log(failures === 0 ? 'passed' : `${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
