// The focus indicator as a visitor sees it drawn, by WCAG 2.4.13's measure: the
// pixels that change by a contrast of 3:1 or more between a control's unfocused
// and focused states must cover at least the area of a 2 px thick perimeter of
// the control. Both states are screenshots of the window, in any engine, taken
// just before and just after the keyboard moves the focus onto the control, and
// compared pixel by pixel around it; the area asked for comes from the control's
// box as the check reads it, scaled to the screenshot's device pixels.
import { inflateSync } from 'node:zlib';

// How far out from the control's box its ring is looked for, in CSS px: beyond
// the 4 px that the page's own ring takes and its edge's smoothing, short of the
// terminal's cells above the controls.
const reach = 6;
const contrastAsked = 3;

// A PNG of 8-bit RGB or RGBA, not interlaced, as the engines' screenshots are:
// { width, height, rgba }, four bytes a pixel.
export function decodePng(png) {
    const bytes = Buffer.from(png);
    let offset = 8;
    let header = null;
    const data = [];
    while (offset < bytes.length) {
        const length = bytes.readUInt32BE(offset);
        const type = bytes.toString('latin1', offset + 4, offset + 8);
        const body = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            header = {
                width: body.readUInt32BE(0),
                height: body.readUInt32BE(4),
                depth: body[8],
                colour: body[9],
                interlaced: body[12] !== 0,
            };
        } else if (type === 'IDAT') data.push(body);
        offset += 12 + length;
    }
    const channels = { 2: 3, 6: 4 }[header?.colour];
    if (!channels || header.depth !== 8 || header.interlaced) {
        throw new Error(`a screenshot in a PNG form not read here (${JSON.stringify(header)})`);
    }
    const { width, height } = header;
    const filtered = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y += 1) {
        const filter = filtered[y * (stride + 1)];
        const line = filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x += 1) {
            const left = x >= channels ? rows[y * stride + x - channels] : 0;
            const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const upLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
            let predicted = 0;
            if (filter === 1) predicted = left;
            else if (filter === 2) predicted = up;
            else if (filter === 3) predicted = (left + up) >> 1;
            else if (filter === 4) {
                const estimate = left + up - upLeft;
                const [a, b, c] = [left, up, upLeft].map((value) => Math.abs(estimate - value));
                predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
            }
            rows[y * stride + x] = (line[x] + predicted) & 0xff;
        }
    }
    const rgba = Buffer.alloc(width * height * 4, 0xff);
    for (let pixel = 0; pixel < width * height; pixel += 1) {
        rows.copy(rgba, pixel * 4, pixel * channels, pixel * channels + 3);
        if (channels === 4) rgba[pixel * 4 + 3] = rows[pixel * channels + 3];
    }
    return { width, height, rgba };
}

// WCAG's relative luminance of each 8-bit sRGB channel's value.
const linear = Array.from({ length: 256 }, (_, value) => {
    const channel = value / 255;
    return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
});
const luminance = (rgba, at) =>
    0.2126 * linear[rgba[at]] + 0.7152 * linear[rgba[at + 1]] + 0.0722 * linear[rgba[at + 2]];

// The contrast ratio between the pixel at `at` (a byte offset) of two images.
function contrastAt(one, other, at) {
    const [light, dark] = [luminance(one, at), luminance(other, at)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// In a document: the box of `selector`'s element, and where the document lies
// in the window: the offset of the frame's content (`frameId`, an <iframe> of
// this document) or of the window itself, in CSS px, and the window's size and
// pixel ratio. Either part is left out where its name is null.
export function readBoxesInPage({ selector, frameId }) {
    const box = (element) => {
        const { left, top, width, height } = element.getBoundingClientRect();
        return { left, top, width, height };
    };
    let offset = null;
    if (frameId !== undefined) {
        const frame = frameId === null ? null : document.getElementById(frameId);
        const style = frame ? getComputedStyle(frame) : null;
        const frameBox = frame ? box(frame) : { left: 0, top: 0 };
        offset = {
            left: frame ? frameBox.left + frame.clientLeft + parseFloat(style.paddingLeft) : 0,
            top: frame ? frameBox.top + frame.clientTop + parseFloat(style.paddingTop) : 0,
            window: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio },
        };
    }
    const element = selector ? document.querySelector(selector) : null;
    return { box: element ? box(element) : null, offset };
}

// Scrolls the window until `selector`'s element (or `frameId`'s <iframe>) and `by`
// px around it are in view, so that the keyboard's focus scrolls nothing between
// the two screenshots. Not by scrollIntoView(), which in Chromium moves the point
// that Tab goes on from.
export function scrollIntoViewInPage({ selector, frameId, by }) {
    const element = document.querySelector(frameId ? `iframe#${frameId}` : selector);
    if (!element) return;
    const { top, bottom } = element.getBoundingClientRect();
    if (bottom + by > innerHeight) scrollBy(0, Math.min(bottom + by - innerHeight, top - by));
    else if (top - by < 0) scrollBy(0, top - by);
}

// `box` (CSS px of its document) placed in the window by `offset`.
const placed = (box, offset) => ({
    left: box.left + offset.left,
    top: box.top + offset.top,
    right: box.left + offset.left + box.width,
    bottom: box.top + offset.top + box.height,
});

// How far the point (x, y) lies from `box` (CSS px of the window): 0 inside it.
function distance(box, x, y) {
    return Math.hypot(Math.max(box.left - x, 0, x - box.right), Math.max(box.top - y, 0, y - box.bottom));
}

// The device pixels of `before` and `after` (decoded screenshots of the window at
// `ratio`) within `reach` of `control` (its box in the window's CSS px) that differ
// by `contrastAsked` or more, those nearer to `other` (the control that had the
// focus before, whose ring goes as this one's comes) left out: { changed, looked }.
export function countChangedPixels(before, after, ratio, control, other) {
    const [fromX, toX] = [
        Math.max(0, Math.floor((control.left - reach) * ratio)),
        Math.min(after.width, Math.ceil((control.right + reach) * ratio)),
    ];
    const [fromY, toY] = [
        Math.max(0, Math.floor((control.top - reach) * ratio)),
        Math.min(after.height, Math.ceil((control.bottom + reach) * ratio)),
    ];
    let changed = 0;
    let looked = 0;
    for (let y = fromY; y < toY; y += 1) {
        for (let x = fromX; x < toX; x += 1) {
            const [atX, atY] = [(x + 0.5) / ratio, (y + 0.5) / ratio];
            const away = distance(control, atX, atY);
            if (away > reach || (other && distance(other, atX, atY) < away)) continue;
            looked += 1;
            if (contrastAt(before.rgba, after.rgba, (y * after.width + x) * 4) >= contrastAsked) changed += 1;
        }
    }
    return { changed, looked };
}

// The box of each stop last measured, in its own document's CSS px.
const measuredBoxes = new WeakMap();

// Where `stop` (a stop of tests/support/keyboard.mjs) is in the window, as far as
// the check can read it now: from the top document, or for a control in a frame,
// its box as last measured there placed by the frame's offset.
async function surroundingsOf(engine, stop) {
    if (!stop) return null;
    if (!stop.frame) {
        const { box } = await engine.evaluate(readBoxesInPage, { selector: stop.selector });
        return box && placed(box, { left: 0, top: 0 });
    }
    const box = measuredBoxes.get(stop);
    if (!box) return null;
    const { offset } = await engine.evaluate(readBoxesInPage, { frameId: stop.frame });
    return placed(box, offset);
}

// Starts the measure of `stop`'s indicator (a stop of tests/support/keyboard.mjs)
// before the keyboard moves the focus to it from `previous` (a stop, or null):
// the control scrolled into view and the window's screenshot taken. Resolves to
// finish(frames), which, called once the stop holds the focus, takes the second
// screenshot and compares the two: it resolves to { held, found }, whether the
// pixels changed by 3:1 cover a 2 px thick perimeter of the control, and what was
// measured. The box of a control in a frame is read only then, in the frame's own
// document: in WebKit, reading it moves the focus there (tests/support/keyboard.mjs).
export async function startFocusIndicatorMeasure(engine, stop, previous) {
    const frameId = stop.frame ?? null;
    const placing = { selector: frameId ? null : stop.selector, frameId };
    await engine.evaluate(scrollIntoViewInPage, { selector: stop.selector, frameId, by: reach + 2 });
    const atStart = await engine.evaluate(readBoxesInPage, placing);
    const apart = await surroundingsOf(engine, previous);
    const before = decodePng(await engine.capture());
    return async (frames) => {
        const after = decodePng(await engine.capture());
        const now = await engine.evaluate(readBoxesInPage, placing);
        const box = frameId
            ? (await frames[frameId].evaluate(readBoxesInPage, { selector: stop.selector })).box
            : now.box;
        measuredBoxes.set(stop, box);
        const { width, height, ratio } = now.offset.window;
        const problems = [];
        for (const image of [before, after]) {
            if (image.width !== Math.round(width * ratio) || image.height !== Math.round(height * ratio)) {
                problems.push(
                    `a screenshot of ${image.width}×${image.height} px for a window of ${width}×${height} at ${ratio}`,
                );
            }
        }
        const moved = Math.max(
            Math.abs(now.offset.left - atStart.offset.left),
            Math.abs(now.offset.top - atStart.offset.top),
            frameId ? 0 : Math.max(Math.abs(box.left - atStart.box.left), Math.abs(box.top - atStart.box.top)),
        );
        if (moved > 0.5) problems.push(`moved ${moved.toFixed(1)} px between its two screenshots`);
        if (problems.length > 0) return { held: false, found: problems.join('; ') };
        const { changed, looked } = countChangedPixels(before, after, ratio, placed(box, now.offset), apart);
        // A 2 px thick perimeter of the control's box, in the screenshots' device pixels.
        const asked = Math.ceil(2 * 2 * (box.width + box.height) * ratio * ratio);
        return {
            held: changed >= asked,
            found:
                `${changed} of ${looked} device px around its ${box.width.toFixed(1)}×${box.height.toFixed(1)} px box `
                + `changed by ${contrastAsked}:1 or more, ${asked} asked at ${ratio} device px a CSS px`,
        };
    };
}
