// The judgments of the terminal's screen, as readScreenInPage reads it: a line's
// text, boldness and colour, and the hand-written final screen and cursor.
import { expect } from './report.mjs';

// The name of each colour of the final screen (its palette index, -1 for the default).
const colourNames = { '-1': 'default', 1: 'red', 2: 'green', 4: 'blue' };

// A line of the terminal reads `wantedText`, each of its cells `bold` or not and in `colour`.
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

// The status line's words, where they lie over the terminal, meet none of its
// written text nor its cursor, as readWordsOverTheScreenInPage reads them: at the
// show's end and in a loop's hold, whose last written row is its 19th, the cursor below it.
export function expectTheWordsClearOfTheScreen({ words, status, written }, where) {
    const meets = (box) =>
        box.left < status.right && status.left < box.right && box.top < status.bottom && status.top < box.bottom;
    const met = status ? written.filter(meets) : [];
    expect(
        status !== null && met.length === 0,
        `${where}, the status line's words, ${JSON.stringify(words)}, meet no written row of the terminal nor `
            + `its cursor (${met.map((box) => JSON.stringify(box.text)).join(', ') || 'none'})`,
    );
}
