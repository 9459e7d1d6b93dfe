// What every check of the page compares with, whatever the browser: the
// hand-written show and final screen (printed as JSON by the tests' own
// program), and the in-page readers of the page's record and terminal.
import { execFileSync } from 'node:child_process';
import { expect } from './report.mjs';

export const framePrefix = '\r\x1b[1;32m';
const colourNames = { '-1': 'default', 1: 'red', 2: 'green', 4: 'blue' };
// The hue each colour of the final screen is drawn in, as browser.mjs's hueName names it.
export const colourHues = { '-1': 'grey', 1: 'red', 2: 'green', 4: 'blue' };
// What the status line says while the show waits to be seen (web/page.js, docs/web.md).
export const waitingWords = "Le spectacle commencera dès qu'il sera en vue.";
// What it says once a host's "slide:stop" has ended a show that had begun: nothing starts it on sight then.
export const stoppedWords = 'Le spectacle recommencera quand sa page le demandera.';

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

// eslint-disable-next-line no-control-regex -- a style sequence starts with ESC
const styleSequence = /\x1b\[[0-9;]*m/g;

// The text of the screen's lines once the first `count` expected writes have
// reached a terminal, trailing blanks left out: a carriage return goes back to
// the line's start, a line feed to the next line's, and style sequences are no text.
export function expectedLinesAfter(expected, count) {
    const lines = [[]];
    let column = 0;
    const text = Buffer.from(expected.writes.slice(0, count).flatMap((write) => write.bytes))
        .toString('utf8')
        .replace(styleSequence, '');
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
    return lines.map((line) =>
        Array.from(line, (character) => character ?? ' ')
            .join('')
            .trimEnd(),
    );
}

// The gaps between hand-overs, each less the pause between their writes, in
// milliseconds: { count, median, ninetieth, worst }.
export function gapErrors(expected, record) {
    const errors = [];
    const count = Math.min(expected.writes.length, record.handOvers.length);
    for (let index = 1; index < count; index += 1) {
        errors.push(
            record.handOvers[index].at
                - record.handOvers[index - 1].at
                - (expected.writes[index].at - expected.writes[index - 1].at),
        );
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
    expect(
        record.handOvers.length === writes.length,
        `${record.handOvers.length} hand-overs to the terminal, one per flush (${writes.length})`,
    );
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
    expect(
        earlyOnes === 0,
        `no hand-over before its moment (${earlyOnes} early; earliest ${worstEarly.toFixed(2)} ms)`,
    );
    expect(lateOnes === 0, `every hand-over ${how} (${lateOnes} late; latest ${worstLate.toFixed(2)} ms)`);
    const gaps = gapErrors(expected, record);
    expect(
        gaps.count > 0 && gaps.median >= -early && gaps.median <= gapMedian,
        `the pauses keep their length: the median gap between hand-overs is its pause and at most `
            + `${gapMedian} ms more (${gaps.count} gaps: median ${gaps.median.toFixed(2)} ms; 90th percentile `
            + `${gaps.ninetieth.toFixed(2)} ms, worst ${gaps.worst.toFixed(2)} ms)`,
    );
    const first = record.handOvers[0]?.at ?? -1;
    expect(first >= 10000 - early && first <= 10000 + late, `the first hand-over at 10 s (${first.toFixed(2)} ms)`);
    expect(record.ended && record.exitStatus === 0, `main returned 0 (${record.exitStatus})`);
    const end = record.endedAt ?? -1;
    expect(
        end >= expected.totalMillis - early && end <= expected.totalMillis + late,
        `the show ends after its ${expected.totalMillis} ms of pauses (${end.toFixed(2)} ms)`,
    );
    return { first, end, worstLate, worstEarly, gaps };
}

export function expectLine(line, wantedText, bold, colour, where) {
    let ok = expect(
        line.text === wantedText,
        `${where} reads ${JSON.stringify(wantedText)}`
            + (line.text === wantedText ? '' : ` (it reads ${JSON.stringify(line.text)})`),
    );
    const wrong = line.cells.filter((cell) => cell.bold !== bold || cell.colour !== colour).length;
    ok =
        expect(
            wrong === 0,
            `${where} is ${bold ? 'bold ' : ''}${colourNames[colour]} in every cell (${wrong} cells are not)`,
        ) && ok;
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
