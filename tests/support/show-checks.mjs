// What every check of the page compares with, whatever the browser: the
// hand-written show and final screen (printed as JSON by the tests' own
// program), and the in-page readers of the page's record and terminal.
import { execFileSync } from 'node:child_process';

export const framePrefix = '\r\x1b[1;32m';
const colourNames = { '-1': 'default', 1: 'red', 2: 'green', 4: 'blue' };
// The hue each colour of the final screen is drawn in, as browser.mjs's hueName names it.
export const colourHues = { '-1': 'grey', 1: 'red', 2: 'green', 4: 'blue' };

let failures = 0;

// Says ok or FAILED, counts the failures, and returns whether it held.
export function expect(ok, what) {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures += 1;
    return ok;
}

export function finish() {
    console.log(failures === 0 ? 'passed' : `${failures} checks failed`);
    process.exit(failures === 0 ? 0 : 1);
}

export function loadExpected(program) {
    return JSON.parse(execFileSync(program, { encoding: 'utf8' }));
}

export function bytesToText(bytes) {
    return Buffer.from(bytes).toString('latin1');
}

// The expected writes that draw the bar, one for each of its frames, 0 % to 98 %.
export function barFrameWrites(expected) {
    return expected.writes.filter((write) => bytesToText(write.bytes).includes(`${framePrefix}[`));
}

export function expectedStream(expected) {
    return expected.writes.map((write) => bytesToText(write.bytes)).join('');
}

// The text of the screen's lines once the first `count` expected writes have
// reached a terminal, trailing blanks left out: a carriage return goes back to
// the line's start, a line feed to the next line's, and style sequences are no text.
export function expectedLinesAfter(expected, count) {
    const lines = [[]];
    let column = 0;
    const text = Buffer.from(expected.writes.slice(0, count).flatMap((write) => write.bytes))
        .toString('utf8').replace(/\x1b\[[0-9;]*m/g, '');
    for (const character of text) {
        if (character === '\r') {
            column = 0;
        } else if (character === '\n') {
            lines.push([]);
            column = 0;
        } else {
            lines[lines.length - 1][column] = character;
            column += 1;
        }
    }
    return lines.map((line) => Array.from(line, (character) => character ?? ' ').join('').trimEnd());
}

// In the page: every resource it fetched that is neither its own nor from one of
// the `origins` (its host's), nor data: or blob:.
export function readForeignResourcesInPage(origins = []) {
    const own = [location.origin, ...origins];
    return performance.getEntriesByType('resource').map((entry) => entry.name)
        .filter((name) => !own.includes(new URL(name).origin) && !/^(data|blob):/.test(name));
}

// In the page: its record of the hand-overs, with their bytes as plain arrays: the
// run under way or last ended, or with `previous`, on a loop, the run that ended before it.
export function readShowInPage(previous = false) {
    const run = previous ? show.previousRun : show;
    return {
        startedAt: run.startedAt,
        ended: run.ended,
        endedAt: run.endedAt,
        exitStatus: run.exitStatus,
        handOvers: run.handOvers.map((handOver) => ({ at: handOver.at, bytes: [...handOver.bytes] })),
    };
}

// In the page: the lines of the terminal as xterm.js holds them, with, per
// written cell, its boldness and colour (palette index, -1 for the default).
export function readScreenInPage() {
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
    return { lines, rows: show.terminal.rows, cursorRow: buffer.cursorY, cursorColumn: buffer.cursorX };
}

// In the page: how it stands, before the show, during it or after it: its moment
// since main was called and how many hand-overs it had then, whether anything
// runs, what the status line says, and what the terminal (its lines, up to
// the last cell written) and the listener hold, once xterm.js has parsed those
// hand-overs, however late it parses them (it does in tasks of its own).
export async function readStageInPage() {
    const at = show.startedAt > 0 ? performance.now() - show.startedAt : null;
    const handOvers = show.handOvers.length;
    if (show.terminal) await new Promise((resolve) => show.terminal.write('', resolve));
    const buffer = show.terminal?.buffer.active;
    const lines = [];
    for (let row = 0; buffer && row < show.terminal.rows; row += 1) {
        lines.push(buffer.getLine(buffer.viewportY + row).translateToString(true));
    }
    const cursor = document.querySelector('#terminal .xterm-cursor')?.getBoundingClientRect();
    return {
        startedAt: show.startedAt,
        startedOnSharedClock: show.startedAt > 0 ? performance.timeOrigin + show.startedAt : null,
        at,
        handOvers,
        running: show.program !== null,
        ended: show.ended,
        status: document.getElementById('status').textContent,
        replayShown: !document.getElementById('replay').hidden,
        lines,
        text: lines.join('').trim(),
        told: document.getElementById('narration').textContent,
        cursorAt: buffer ? [buffer.cursorX, buffer.cursorY] : null,
        cursorDrawn: Boolean(cursor && cursor.width > 0 && cursor.height > 0),
    };
}

// In a frame that the embed fills: its size and what scrolls in it, where the
// terminal and its controls are, the terminal's cells and text, a cell's size for
// each pixel of text, the room for the cells (the frame less the line of
// controls and the terminal's padding), and whether full screen is offered.
export function readFitInPage() {
    const box = (element) => {
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { left, top, right, bottom };
    };
    const terminal = document.getElementById('terminal');
    const padding = getComputedStyle(terminal);
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const { fontSize } = show.terminal.options;
    return {
        cell: { width: screen.width / show.terminal.cols / fontSize, height: screen.height / show.terminal.rows / fontSize },
        room: {
            width: window.innerWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight),
            height: window.innerHeight - document.getElementById('controls').getBoundingClientRect().height
                - parseFloat(padding.paddingTop) - parseFloat(padding.paddingBottom),
        },
        width: window.innerWidth,
        height: window.innerHeight,
        scrollWidth: document.documentElement.scrollWidth,
        scrollHeight: document.documentElement.scrollHeight,
        terminal: box(document.getElementById('terminal')),
        screen: box(document.querySelector('#terminal .xterm-screen')),
        controls: box(document.getElementById('controls')),
        columns: show.terminal.cols,
        rows: show.terminal.rows,
        fontSize: show.terminal.options.fontSize,
        fullScreenOffered: !document.getElementById('full-screen').hidden,
    };
}

// The largest text, in pixels, at which the fewest cells the show needs (its
// bar's 57 columns and the cursor behind it, its 20 lines and the cursor's row)
// fit a room of `room.width` × `room.height` pixels, where a cell is `cell.width`
// × `cell.height` pixels for each pixel of text, and never more than `cap`.
export function largestTextThatFits(room, cell, cap = Infinity) {
    return Math.min(cap, room.width / (58 * cell.width), room.height / (21 * cell.height));
}
// How much of that the text keeps once its cells are rounded to whole device
// pixels and the fit has stepped down a quarter pixel at a time till they fit:
// the least measured was 0.90, at 4.68 px in a 320×180 frame.
const roundingShare = 0.88;

// The terminal's text at least as large as its room allows, rounding aside.
export function expectTextAsLargeAsTheRoomAllows(fontSize, room, cell, cap, where) {
    const allowed = largestTextThatFits(room, cell, cap);
    expect(fontSize >= roundingShare * allowed, `${where}, the text is ${fontSize.toFixed(2)} px, as large as its room `
        + `of ${room.width.toFixed(0)}×${room.height.toFixed(0)} px allows (${allowed.toFixed(2)} px, less rounding)`);
}

// In a frame that the embed fills (read by readFitInPage): nothing scrolls, the
// whole terminal and its controls are inside, with 58 to 80 columns and 21 to 24
// rows, and text as large as the frame allows, since its host chose its size.
export function expectFitsItsFrame(fit, where) {
    const inside = (box) => box.left >= 0 && box.top >= 0 && box.right <= fit.width && box.bottom <= fit.height;
    const round = (box) => [box.left, box.top, box.right, box.bottom].map((value) => value.toFixed(1)).join(', ');
    expect(fit.scrollWidth <= fit.width && fit.scrollHeight <= fit.height,
        `${where}, nothing scrolls: no scroll bar (content ${fit.scrollWidth}×${fit.scrollHeight})`);
    expect(inside(fit.terminal) && inside(fit.screen) && inside(fit.controls), `${where}, the whole terminal and its `
        + `controls are inside the ${fit.width}×${fit.height} frame (terminal ${round(fit.terminal)}; controls `
        + `${round(fit.controls)})`);
    expect(fit.columns >= 58 && fit.columns <= 80 && fit.rows >= 21 && fit.rows <= 24,
        `${where}, the terminal has 58 to 80 columns and 21 to 24 rows (${fit.columns}×${fit.rows})`);
    expectTextAsLargeAsTheRoomAllows(fit.fontSize, fit.room, fit.cell, Infinity, where);
    console.log(`${where}: ${fit.columns}×${fit.rows} cells, text ${fit.fontSize.toFixed(2)} px, terminal at `
        + `${round(fit.terminal)}`);
}

// The gaps between hand-overs, each less the pause between their writes, in
// milliseconds: { count, median, ninetieth, worst }.
export function gapErrors(expected, record) {
    const errors = [];
    const count = Math.min(expected.writes.length, record.handOvers.length);
    for (let index = 1; index < count; index += 1) {
        errors.push((record.handOvers[index].at - record.handOvers[index - 1].at)
            - (expected.writes[index].at - expected.writes[index - 1].at));
    }
    errors.sort((a, b) => a - b);
    const at = (share) => errors[Math.floor(errors.length * share)] ?? NaN;
    return { count: errors.length, median: at(0.5), ninetieth: at(0.9), worst: errors[errors.length - 1] ?? NaN };
}

// Each hand-over against the expected write of the same rank: its bytes, and
// its moment within [due - early, due + late]; the median gap between
// hand-overs less its pause, within [-early, gapMedian]; then the start and the end.
export function expectHandOvers(expected, record, early, late, how, gapMedian = late) {
    const { writes } = expected;
    expect(record.handOvers.length === writes.length,
        `${record.handOvers.length} hand-overs to the terminal, one per flush (${writes.length})`);
    const stream = record.handOvers.map((handOver) => bytesToText(handOver.bytes)).join('');
    const wanted = expectedStream(expected);
    expect(stream === wanted, `the bytes are the show's, byte for byte (${stream.length} of ${wanted.length})`);
    let wrongBytes = 0;
    let earlyOnes = 0;
    let lateOnes = 0;
    let worstLate = 0;
    let worstEarly = 0;
    for (let index = 0; index < Math.min(writes.length, record.handOvers.length); index += 1) {
        const handOver = record.handOvers[index];
        if (bytesToText(handOver.bytes) !== bytesToText(writes[index].bytes)) wrongBytes += 1;
        const error = handOver.at - writes[index].at;
        if (error < -early) earlyOnes += 1;
        if (error > late) lateOnes += 1;
        worstLate = Math.max(worstLate, error);
        worstEarly = Math.min(worstEarly, error);
    }
    expect(wrongBytes === 0, `every hand-over holds the bytes of its flush (${wrongBytes} do not)`);
    expect(earlyOnes === 0, `no hand-over before its moment (${earlyOnes} early; earliest ${worstEarly.toFixed(2)} ms)`);
    expect(lateOnes === 0, `every hand-over ${how} (${lateOnes} late; latest ${worstLate.toFixed(2)} ms)`);
    const gaps = gapErrors(expected, record);
    expect(gaps.count > 0 && gaps.median >= -early && gaps.median <= gapMedian,
        `the pauses keep their length: the median gap between hand-overs is its pause and at most `
        + `${gapMedian} ms more (${gaps.count} gaps: median ${gaps.median.toFixed(2)} ms; 90th percentile `
        + `${gaps.ninetieth.toFixed(2)} ms, worst ${gaps.worst.toFixed(2)} ms)`);
    const first = record.handOvers[0]?.at ?? -1;
    expect(first >= 10000 - early && first <= 10000 + late, `the first hand-over at 10 s (${first.toFixed(2)} ms)`);
    expect(record.ended && record.exitStatus === 0, `main returned 0 (${record.exitStatus})`);
    const end = record.endedAt ?? -1;
    expect(end >= expected.totalMillis - early && end <= expected.totalMillis + late,
        `the show ends after its ${expected.totalMillis} ms of pauses (${end.toFixed(2)} ms)`);
    return { first, end, worstLate, worstEarly, gaps };
}

export function expectLine(line, wantedText, bold, colour, where) {
    let ok = expect(line.text === wantedText, `${where} reads ${JSON.stringify(wantedText)}` +
        (line.text === wantedText ? '' : ` (it reads ${JSON.stringify(line.text)})`));
    const wrong = line.cells.filter((cell) => cell.bold !== bold || cell.colour !== colour).length;
    ok = expect(wrong === 0,
        `${where} is ${bold ? 'bold ' : ''}${colourNames[colour]} in every cell (${wrong} cells are not)`) && ok;
    return ok;
}

// The 20 lines of the hand-written final screen, the blank rest, and the cursor;
// the terminal has 21 to 24 rows, as many as the screen has room for.
export function expectFinalScreen(expected, screen) {
    expect(screen.rows >= 21 && screen.rows <= 24, `the terminal has 21 to 24 rows (${screen.rows})`);
    expected.finalScreen.forEach((line, row) => {
        expectLine(screen.lines[row], line.text, line.bold, line.colour, `line ${row + 1}`);
    });
    const restBlank = screen.lines.slice(expected.finalScreen.length).every((line) => line.text === '');
    expect(restBlank, `lines 21 to ${screen.rows} are blank`);
    expect(screen.cursorRow === 20 && screen.cursorColumn === 0, 'the cursor ends at the start of line 21');
}
