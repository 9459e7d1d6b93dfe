// The layout's bounds and the judgments of a fit read in the page (readFitInPage):
// the least text and cells that a room allows in each engine (the font's cell and
// its rounding in Chromium and Firefox, WebKit's measured cells), the room the
// page around the cells may take, and the embed in a frame of a size the test set.
import { expect } from './report.mjs';

// DejaVu Sans Mono's cell for each pixel of text, as xterm.js lays it out: its
// advance by its ascent and descent, in the font's units (2048 to an em).
const fontCell = { width: 1233 / 2048, height: 2384 / 2048 };
// What rounding to whole pixels may add to a cell in Chromium and Firefox: a
// row's ascent and descent are each rounded to a whole pixel, to the nearest in
// Chromium (a pixel in all) and up in Firefox (two); xterm.js measures 32
// characters to a whole pixel (1/32 px a column); and the fit steps down a
// quarter pixel at a time.
const rounding = {
    row: { chromium: 1, firefox: 2 },
    column: { chromium: 1 / 32, firefox: 1 / 32 },
    step: 0.25,
};
// How much narrower and shorter than the font's a cell may come: a row rounded
// to the nearest pixel a pixel shorter (Firefox rounds up, never shorter).
const shortfall = { row: { chromium: 1, firefox: 1 }, column: rounding.column };
// WebKitGTK draws the text at its size rounded to a pixel and sets each letter a
// whole pixel wide: its cells are whole pixels, up to 0.8 px off the font's
// either way, too far for a rule. So they are a table, measured in MiniBrowser
// (WebKitGTK 2.50.6, Debian 12, one device pixel to a CSS pixel) on a 15-core AMD
// EPYC machine, 25 December 2026: the terminal's cells at every quarter pixel of
// text from 4 to 60 px, the same in index.html and embed.html, up and down again.
// Each pair is a width or height in pixels and the least text, in pixels, at
// which a column or a row is that large (a row is never 37, 42, 47 or 52 px high).
// prettier-ignore
const webKitCells = {
    column: [
        [2, 4], [3, 4.5], [4, 5.5], [5, 7.5], [6, 9.5], [7, 10.5], [8, 12.5], [9, 14.5],
        [10, 15.5], [11, 17.5], [12, 19.5], [13, 20.5], [14, 22.5], [15, 24.5], [16, 25.5],
        [17, 27.5], [18, 29.5], [19, 30.5], [20, 32.5], [21, 34.5], [22, 35.5], [23, 37.5],
        [24, 39.5], [25, 40.5], [26, 42.5], [27, 44.5], [28, 45.5], [29, 47.5], [30, 48.5],
        [31, 50.5], [32, 52.5], [33, 53.5], [34, 55.5], [35, 57.5], [36, 58.5],
    ],
    row: [
        [5, 4], [6, 5], [7, 6], [8, 6.5], [9, 7.25], [10, 8.25], [11, 9.25], [12, 10.25],
        [13, 10.75], [14, 11.5], [15, 12.5], [16, 13.5], [17, 14.75], [18, 15], [19, 15.75],
        [20, 16.75], [21, 18], [22, 19], [23, 19.25], [24, 20], [25, 21.25], [26, 22.25],
        [27, 23.25], [28, 23.5], [29, 24.25], [30, 25.5], [31, 26.5], [32, 27.5], [33, 27.75],
        [34, 28.75], [35, 29.75], [36, 30.75], [38, 32], [39, 33], [40, 34], [41, 35.25],
        [43, 36.25], [44, 37.25], [45, 38.25], [46, 39.5], [48, 40.5], [49, 41.5], [50, 42.75],
        [51, 43.75], [53, 44.75], [54, 46], [55, 47], [56, 48], [57, 49], [58, 49.25],
        [59, 50.25], [60, 51.25], [61, 52.5], [62, 53.25], [63, 53.5], [64, 54.5], [65, 55.5],
        [66, 56.75], [67, 57.25], [68, 57.75], [69, 58.75], [70, 60],
    ],
};
const webKitTableEnds = 60;

// In WebKit, the largest text of the table's quarter pixels at which `count`
// columns or rows (`kind`) fit in `length` px: a step below the least at which
// they take more (the largest it measured, where none does).
function largestMeasuredTextFor(kind, count, length) {
    const larger = webKitCells[kind].find(([pixels]) => count * pixels > length);
    return larger ? larger[1] - rounding.step : webKitTableEnds;
}

// In WebKit, a column's or a row's (`kind`) pixels at `size` px of text, as measured (0 below the table).
function measuredCell(kind, size) {
    return webKitCells[kind].findLast(([, from]) => from <= size)?.[0] ?? 0;
}

// The least text, in pixels, for a room of `room.width` × `room.height` CSS
// pixels in `engine`, never more than `cap`: the largest at which the fewest
// cells the show needs (its bar's 57 columns and the cursor behind it, its 20
// lines and the cursor's row) fit there (in Chromium and Firefox however they
// are rounded, in WebKit as measured), less a step where the room, not the cap,
// sets it: the fit steps a quarter pixel at a time, and stops a step short of
// what no longer fits.
export function leastTextFor(room, cap = Infinity, engine = 'chromium') {
    const fits =
        engine === 'webkit'
            ? Math.min(largestMeasuredTextFor('column', 58, room.width), largestMeasuredTextFor('row', 21, room.height))
            : Math.min(
                  (room.width / 58 - rounding.column[engine]) / fontCell.width,
                  (room.height / 21 - rounding.row[engine]) / fontCell.height,
              );
    return fits >= cap ? cap : fits - rounding.step;
}

// The least that a cell of `size` px of text may be in `engine`: { width, height }.
function leastCellAt(size, engine) {
    if (engine === 'webkit') return { width: measuredCell('column', size), height: measuredCell('row', size) };
    return {
        width: fontCell.width * size - shortfall.column[engine],
        height: fontCell.height * size - shortfall.row[engine],
    };
}

// A screen's or a frame's `size`, as the test set it, less what the page
// around the cells may take at most there (`around`, as the check states it).
export function roomIn(size, around) {
    return { width: size.width - around.width, height: size.height - around.height, size, around };
}

// The terminal's text at least as large as its `room` (from roomIn) allows, up to
// `cap`, or at least `leastText` where the check holds it to more (a figure of its
// own), and its cells (`fit.screen`, a box) at least as large as 58×21 cells of
// that text.
export function expectTextAsLargeAsTheRoomAllows(fit, room, cap, where, leastText = -Infinity) {
    const engine = fit.engine ?? 'chromium';
    const fromTheRoom = leastTextFor(room, cap, engine);
    const least = Math.max(fromTheRoom, leastText);
    const { size, around } = room;
    const fitting =
        `${size.width}×${size.height} px less ${around.width}×${around.height} px for the page around the cells`
        + `${cap < Infinity ? `, up to ${cap} px` : ''}`;
    const bound =
        least > fromTheRoom
            ? `the ${least.toFixed(2)} px that the check holds it to there (more than the `
              + `${fromTheRoom.toFixed(2)} px that fit ${fitting})`
            : `the ${least.toFixed(2)} px that fit ${fitting}`;
    expect(fit.fontSize >= least, `${where}, the text is ${fit.fontSize.toFixed(2)} px, at least ${bound}`);
    const cells = { width: fit.screen.right - fit.screen.left, height: fit.screen.bottom - fit.screen.top };
    const cell = leastCellAt(least, engine);
    const fewest = { width: 58 * cell.width, height: 21 * cell.height };
    const percent = (value, of) => `${((100 * value) / of).toFixed(1)} %`;
    expect(
        cells.width >= fewest.width && cells.height >= fewest.height,
        `${where}, the cells fill ${percent(cells.width, size.width)} of the width and `
            + `${percent(cells.height, size.height)} of the height, at least ${percent(fewest.width, size.width)} and `
            + `${percent(fewest.height, size.height)} (58×21 cells of ${least.toFixed(2)} px text)`,
    );
}

// The terminal's padding (its box less its cells) at most `padding` px a side, layout's fractions aside.
export function expectPaddingAtMost(fit, padding, where) {
    const gaps = [
        fit.screen.left - fit.terminal.left,
        fit.screen.top - fit.terminal.top,
        fit.terminal.right - fit.screen.right,
        fit.terminal.bottom - fit.screen.bottom,
    ];
    expect(
        gaps.every((gap) => gap >= -0.1 && gap <= padding + 0.1),
        `${where}, the terminal's padding is at most `
            + `${padding} px a side (${gaps.map((gap) => gap.toFixed(1)).join(', ')} px)`,
    );
}

// What the embed in a frame `width` px wide may give to other things than its
// cells, at most: the terminal's padding a side (0.25rem up to 30rem wide, 0.5rem
// wider), and the height of the line of controls below, one row in every frame,
// whose text is at most 12 px (measured in a 700×450 frame, full screen offered:
// 27.6 px in Chromium and WebKit, 28.6 px in Firefox, 3 January 2027).
export function embedAllowance(width) {
    const padding = width <= 480 ? 4 : 8;
    const controls = 30;
    return { padding, controls, around: { width: 2 * padding, height: 2 * padding + controls } };
}

// The embed in a frame that the test made `size` (or in full screen on a screen
// of that size), as readFitInPage reads it there: the frame has that size,
// nothing scrolls, the whole terminal and its controls are inside, with 58 to 80
// columns and 21 to 24 rows, the padding and the controls no larger than
// `allowance` (the embed's in a frame of that width, unless given), and text as
// large as the rest of the frame allows (at least `leastText`, where the check
// holds it to more), since its host chose its size.
export function expectTheEmbedFitsAFrameOf(
    fit,
    size,
    where,
    { allowance = embedAllowance(size.width), leastText } = {},
) {
    expect(
        fit.width === size.width && fit.height === size.height,
        `${where}, the frame is ${fit.width}×${fit.height} ` + `(${size.width}×${size.height} expected)`,
    );
    const inside = (box) => box.left >= 0 && box.top >= 0 && box.right <= size.width && box.bottom <= size.height;
    const round = (box) => [box.left, box.top, box.right, box.bottom].map((value) => value.toFixed(1)).join(', ');
    expect(
        fit.scrollWidth <= size.width && fit.scrollHeight <= size.height,
        `${where}, nothing scrolls: no scroll bar (content ${fit.scrollWidth}×${fit.scrollHeight})`,
    );
    expect(
        inside(fit.terminal) && inside(fit.screen) && inside(fit.controls),
        `${where}, the whole terminal and its `
            + `controls are inside the ${size.width}×${size.height} frame (terminal ${round(fit.terminal)}; controls `
            + `${round(fit.controls)})`,
    );
    expect(
        fit.columns >= 58 && fit.columns <= 80 && fit.rows >= 21 && fit.rows <= 24,
        `${where}, the terminal has 58 to 80 columns and 21 to 24 rows (${fit.columns}×${fit.rows})`,
    );
    expectPaddingAtMost(fit, allowance.padding, where);
    const controls = fit.controls.bottom - fit.controls.top;
    expect(
        controls <= allowance.controls,
        `${where}, the line of controls is at most ${allowance.controls} px high ` + `(${controls.toFixed(1)} px)`,
    );
    expectTextAsLargeAsTheRoomAllows(fit, roomIn(size, allowance.around), Infinity, where, leastText);
    console.log(
        `${where}: ${fit.columns}×${fit.rows} cells, text ${fit.fontSize.toFixed(2)} px, terminal at `
            + `${round(fit.terminal)}, controls ${controls.toFixed(1)} px high`,
    );
}
