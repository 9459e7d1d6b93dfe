// The terminal's size for a room: a table of rooms (CSS pixels), with a cell of
// 0.6 × 1.2 px for each pixel of font, and the columns, rows and font size
// worked out by hand.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseFit } from '../../../web/fit.js';

const cell = { width: 0.6, height: 1.2 };
const cases = [
    ['a desktop: 80×24 at the 15 px cap', { width: 1300, height: 700 }, 15, { columns: 80, rows: 24, fontSize: 15 }],
    [
        'a small phone: 58 columns, larger text, every row',
        { width: 300, height: 560 },
        15,
        { columns: 58, rows: 24, fontSize: 300 / 34.8 },
    ],
    [
        'a phone in landscape: 21 rows, larger text, every column',
        { width: 700, height: 330 },
        15,
        { columns: 80, rows: 21, fontSize: 330 / 25.2 },
    ],
    [
        'full screen, no cap: as many columns as fit',
        { width: 1900, height: 1000 },
        Infinity,
        { columns: 79, rows: 21, fontSize: 1000 / 25.2 },
    ],
    ['a room too small: never under 4 px', { width: 100, height: 100 }, 15, { columns: 58, rows: 24, fontSize: 4 }],
];

for (const [name, room, cap, wanted] of cases) {
    test(name, () => {
        const fit = chooseFit(room, cell, cap);
        assert.equal(fit.columns, wanted.columns, 'columns');
        assert.equal(fit.rows, wanted.rows, 'rows');
        assert.ok(Math.abs(fit.fontSize - wanted.fontSize) < 1e-9, `font size ${fit.fontSize}, not ${wanted.fontSize}`);
    });
}
