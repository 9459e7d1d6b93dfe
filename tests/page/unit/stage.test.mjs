// The stage as read in the page, against xterm.js itself (its parser needs no
// browser): the screen and the count of hand-overs read at one instant, whatever
// comes while xterm.js parses. A table of moments a hand-over may come at.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { expectedLinesAfter } from '../../support/expected-show.mjs';
import { readStageInPage } from '../../support/page-readers.mjs';

const { Terminal } = createRequire(import.meta.url)('@xterm/xterm');

// The page's record and terminal, and the few elements the reader looks at.
function setTheStage() {
    const element = (text) => ({ textContent: text, hidden: true, getAttribute: () => null });
    const elements = { status: element(''), 'show-control': element(''), narration: element('') };
    globalThis.document = { getElementById: (id) => elements[id], querySelector: () => null };
    globalThis.show = {
        terminal: new Terminal({ cols: 80, rows: 24, convertEol: true }),
        handOvers: [],
        startedAt: 1,
        program: {},
        ended: false,
    };
}

// As the page hands a write over: recorded, and written to the terminal, in one task.
let letter = 0;
function handOver() {
    const text = `${'abcdefghijklmnopqrstuvwxyz'[letter % 26]}${letter % 7 === 6 ? '\n' : ''}`;
    letter += 1;
    const bytes = new TextEncoder().encode(text);
    show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
    show.terminal.write(bytes);
}

// After every reader's empty write, `count` times, a hand-over written behind it in the same task.
function handOverBehindEachEmptyWrite(count) {
    const write = show.terminal.write.bind(show.terminal);
    let left = count;
    show.terminal.write = (data, parsed) => {
        write(data, parsed);
        if (data === '' && left > 0) {
            left -= 1;
            handOver();
        }
    };
}

// After xterm.js has parsed the reader's empty write and before it calls it back, `count` times, a hand-over.
function handOverBeforeEachCallBack(count) {
    const write = show.terminal.write.bind(show.terminal);
    let left = count;
    show.terminal.write = (data, parsed) =>
        write(
            data,
            parsed
                && (() => {
                    if (left > 0) {
                        left -= 1;
                        handOver();
                    }
                    parsed();
                }),
        );
}

// When hand-overs come while the reader waits for xterm.js, as the page's
// worker may hand writes over at any moment: set before the reading, or right
// after the reader has asked xterm.js to call it back.
const cases = [
    ['nothing comes meanwhile', () => {}, () => {}],
    ["one written right behind the reader's empty write, in the same task", () => {}, () => handOver()],
    ["one behind each of the reader's empty writes, three times", () => handOverBehindEachEmptyWrite(3), () => {}],
    [
        "one once xterm.js has parsed the reader's empty write, before it calls back, twice",
        () => handOverBeforeEachCallBack(2),
        () => {},
    ],
];

for (const [name, beforeTheReading, rightAfterIt] of cases) {
    test(name, async () => {
        setTheStage();
        for (let count = 0; count < 40; count += 1) handOver();
        const before = show.handOvers.length;
        beforeTheReading();
        const reading = readStageInPage();
        rightAfterIt();
        const stage = await reading;
        const handedOver = expectedLinesAfter(
            { writes: show.handOvers.map(({ bytes }) => ({ bytes: [...bytes] })) },
            stage.handOvers,
        );
        assert.ok(stage.handOvers >= before, `${stage.handOvers} hand-overs read, of ${before} before the reading`);
        assert.equal(
            stage.lines
                .map((line) => line.trimEnd())
                .join('\n')
                .trimEnd(),
            handedOver.join('\n').trimEnd(),
            `the screen holds what the ${stage.handOvers} hand-overs read brought, no more and no less`,
        );
    });
}
