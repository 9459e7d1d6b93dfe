// The expected show that every check compares with, whatever the browser: the
// hand-written show and final screen (printed as JSON by the tests' own
// program), its reading (its writes as text, the bar's frames, the screen's lines
// after so many writes), and what the status line says while no show runs.
import { execFileSync } from 'node:child_process';

export const framePrefix = '\r\x1b[1;32m';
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
