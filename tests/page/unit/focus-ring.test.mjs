// The focus indicator's measure, as the keyboard checks read screenshots: PNGs
// decoded whatever filter each row was written with, and the pixels counted that
// change by 3:1 around a control, on pictures drawn here by hand: the stage's
// #161616 with a ring of one colour or another around a 6×6 box.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { deflateSync } from 'node:zlib';
import { countChangedPixels, decodePng } from '../../support/focus-ring.mjs';

// A PNG of `rows` (arrays of [r, g, b, a] pixels), each row written with its
// filter from `filters` (0 none, 1 Sub, 2 Up, 3 Average, 4 Paeth), as the
// format's own definition of them reads.
function encodePng(rows, filters) {
    const width = rows[0].length;
    const raw = rows.map((row) => row.flat());
    const paeth = (left, up, upLeft) => {
        const estimate = left + up - upLeft;
        const [a, b, c] = [left, up, upLeft].map((value) => Math.abs(estimate - value));
        if (a <= b && a <= c) return left;
        return b <= c ? up : upLeft;
    };
    const lines = raw.map((line, y) => {
        const filter = filters[y];
        const bytes = line.map((value, x) => {
            const left = x >= 4 ? line[x - 4] : 0;
            const up = y > 0 ? raw[y - 1][x] : 0;
            const upLeft = x >= 4 && y > 0 ? raw[y - 1][x - 4] : 0;
            const predicted = [0, left, up, Math.floor((left + up) / 2), paeth(left, up, upLeft)][filter];
            return (value - predicted + 256) % 256;
        });
        return [filter, ...bytes];
    });
    const chunk = (type, body) => {
        const length = Buffer.alloc(4);
        length.writeUInt32BE(body.length);
        // The decoder reads no checksum: four bytes of room for it.
        return Buffer.concat([length, Buffer.from(type, 'latin1'), body, Buffer.alloc(4)]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(rows.length, 4);
    header.set([8, 6, 0, 0, 0], 8);
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header),
        chunk('IDAT', deflateSync(Buffer.from(lines.flat()))),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

test('a PNG decodes to its pixels whatever filter its rows were written with', () => {
    const rows = [
        [
            [10, 200, 30, 255],
            [250, 5, 128, 255],
            [0, 0, 0, 255],
        ],
        [
            [255, 255, 255, 255],
            [1, 2, 3, 255],
            [200, 100, 50, 255],
        ],
        [
            [7, 77, 177, 255],
            [22, 22, 22, 255],
            [240, 10, 90, 255],
        ],
        // Paeth's row below picks each of its three neighbours: the one up and left
        // (105, left 100 and up 110) where the two others are as near.
        [
            [105, 180, 20, 255],
            [110, 0, 255, 255],
            [33, 66, 99, 255],
        ],
        [
            [100, 250, 250, 255],
            [60, 61, 62, 255],
            [254, 253, 1, 255],
        ],
    ];
    const decoded = decodePng(encodePng(rows, [0, 1, 2, 3, 4]));
    assert.equal(decoded.width, 3);
    assert.equal(decoded.height, 5);
    assert.deepEqual([...decoded.rgba], rows.flat(2));
});

// A 20×20 picture of the stage's colour, with `ring` ([r, g, b]) drawn on every
// pixel whose centre lies `from` to `to` px out from the box of x and y 7 to 13,
// along x or y (a square ring).
const box = { left: 7, top: 7, right: 13, bottom: 13 };
function picture(ring = null, from = 0, to = 1) {
    const rgba = Buffer.alloc(20 * 20 * 4);
    for (let y = 0; y < 20; y += 1) {
        for (let x = 0; x < 20; x += 1) {
            const out = Math.max(box.left - (x + 0.5), x + 0.5 - box.right, box.top - (y + 0.5), y + 0.5 - box.bottom);
            const colour = ring && out > from && out < to ? ring : [0x16, 0x16, 0x16];
            rgba.set([...colour, 255], (y * 20 + x) * 4);
        }
    }
    return { width: 20, height: 20, rgba };
}

// Each ring one pixel thick, next to the 6×6 box: 8×8 less 6×6 = 28 pixels.
const cases = [
    ['a white ring: every pixel of it changes', [0xff, 0xff, 0xff], 28],
    ['a dark ring, #000 on #161616 (1.16:1): none counts', [0, 0, 0], 0],
    ['a grey just short of 3:1, #626262 (2.97:1): none counts', [0x62, 0x62, 0x62], 0],
    ['a grey just past 3:1, #646464 (3.06:1): every pixel counts', [0x64, 0x64, 0x64], 28],
];
for (const [name, ring, changed] of cases) {
    test(`around a control, ${name}`, () => {
        assert.equal(countChangedPixels(picture(), picture(ring), 1, box, null).changed, changed);
    });
}

test('a ring 6.5 px out, past the 6 px looked at, does not count', () => {
    assert.equal(countChangedPixels(picture(), picture([0xff, 0xff, 0xff], 6, 7), 1, box, null).changed, 0);
});

test("the pixels nearer to the control that had the focus before are its ring's, not this one's", () => {
    // A ring two pixels thick (10×10 less 6×6 = 64 pixels), and the other control's box
    // 2 px right of this one: the ring's outer right-hand column, 10 pixels, lies nearer to it.
    const other = { left: 15, top: 7, right: 21, bottom: 13 };
    assert.equal(countChangedPixels(picture(), picture([0xff, 0xff, 0xff], 0, 2), 1, box, other).changed, 54);
});

test('at 2 device pixels a CSS px, a ring is counted in device pixels', () => {
    // The same pictures read as 10×10 CSS px at a ratio of 2: the box is 3×3 CSS px from 3.5.
    const small = { left: 3.5, top: 3.5, right: 6.5, bottom: 6.5 };
    assert.equal(countChangedPixels(picture(), picture([0xff, 0xff, 0xff]), 2, small, null).changed, 28);
});
