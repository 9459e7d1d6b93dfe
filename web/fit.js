// The terminal at the size of the screen: the largest that fits the width and
// the height there is, so that the whole of it is in view at once, and in full
// screen the whole screen, for a projector, a stream or a shop window. A stage
// marked data-fit="window" (the embed's) fills its window, which is the frame
// that a host page gave it, as full screen fills the screen. A visitor's own
// letter and line spacing widen and heighten the cells (text-spacing.js).
import { keepTheRowsSpacing, watchTextSpacing } from './text-spacing.js';

// 80×24 where it fits at the desktop's size; on smaller screens only the cells
// that the show needs, when fewer give larger text: the bar's 57 columns and the
// cursor behind it, and its 20 lines and the cursor's row.
const terminalSizes = { columns: 80, rows: 24, fewestColumns: 58, fewestRows: 21 };
// On a page, never larger than on a desktop, where rows are 18 px high; filling
// a window, whose size someone chose for it, as large as it fits.
export const largestFontSize = 15;
const smallestFontSize = 4;

function inFullScreen() {
    // eslint-disable-next-line compat/compat -- undefined where unknown (Safari before 16.4): never in full screen
    return document.fullscreenElement === document.getElementById('stage');
}

function fillsItsWindow() {
    return inFullScreen() || document.getElementById('stage').dataset.fit === 'window';
}

// The room for the terminal's cells, in CSS pixels.
function roomForCells(frame) {
    const frameStyle = getComputedStyle(frame);
    const framePadding = (sides) => sides.reduce((sum, side) => sum + parseFloat(frameStyle[`padding${side}`]), 0);
    if (fillsItsWindow()) {
        const stage = document.getElementById('stage');
        return {
            width: stage.clientWidth - framePadding(['Left', 'Right']),
            // The controls' height to its fraction of a pixel, which offsetHeight rounds.
            height:
                stage.clientHeight
                - document.getElementById('controls').getBoundingClientRect().height
                - framePadding(['Top', 'Bottom']),
        };
    }
    const parent = frame.parentElement;
    const parentStyle = getComputedStyle(parent);
    return {
        width:
            parent.clientWidth
            - parseFloat(parentStyle.paddingLeft)
            - parseFloat(parentStyle.paddingRight)
            - framePadding(['Left', 'Right']),
        // A little air above and below, once the visitor has scrolled to it.
        height: window.innerHeight - framePadding(['Top', 'Bottom']) - 8,
    };
}

// `value` rounded down, from `low` to `high`.
const clamp = (value, low, high) => Math.max(low, Math.min(high, Math.floor(value)));

// The terminal for a room of `room.width` × `room.height` CSS pixels, where a
// cell is `cell.width` × `cell.height` pixels for each pixel of font, its text
// never larger than `cap`: { columns, rows, fontSize }. 80×24 where that gives
// the largest text; else as few cells as the show needs, down to 58×21, when
// fewer give larger text, and as many as fit at that size.
export function chooseFit(room, cell, cap = largestFontSize) {
    const fontFor = (columns, rows) =>
        Math.min(cap, room.width / (columns * cell.width), room.height / (rows * cell.height));
    const full = fontFor(terminalSizes.columns, terminalSizes.rows);
    const largest = fontFor(terminalSizes.fewestColumns, terminalSizes.fewestRows);
    if (largest <= full) {
        return { columns: terminalSizes.columns, rows: terminalSizes.rows, fontSize: Math.max(smallestFontSize, full) };
    }
    return {
        columns: clamp(room.width / (largest * cell.width), terminalSizes.fewestColumns, terminalSizes.columns),
        rows: clamp(room.height / (largest * cell.height), terminalSizes.fewestRows, terminalSizes.rows),
        fontSize: Math.max(smallestFontSize, largest),
    };
}

// Sets the terminal's text to `size` px, its letters spaced as `spacing` asks
// (xterm.js adds its letterSpacing to a cell in the screen's own pixels).
function setFontSize(terminal, size, spacing) {
    terminal.options.fontSize = size;
    const letterSpacing = Math.round(spacing.letters * size * window.devicePixelRatio);
    if (terminal.options.letterSpacing !== letterSpacing) terminal.options.letterSpacing = letterSpacing;
}

// Sizes `terminal` to `room` (roomForCells): its font, and its columns and rows;
// `spacing` is the visitor's text spacing (text-spacing.js). False where the
// terminal is not drawn yet.
function fitTerminal(terminal, room, spacing) {
    const frame = document.getElementById('terminal');
    const screen = frame.querySelector('.xterm-screen');
    const drawn = () => screen.getBoundingClientRect();
    // A cell's size for each pixel of font, measured at the current size: none
    // where the terminal is not drawn yet (a frame shown later is fitted once in view).
    const now = drawn();
    if (!(now.width > 0 && now.height > 0)) return false;
    const { fontSize, letterSpacing, lineHeight } = terminal.options;
    const letters = now.width / terminal.cols / fontSize - letterSpacing / window.devicePixelRatio / fontSize;
    const lines = now.height / terminal.rows / fontSize / lineHeight;
    // Lines at least as tall as the visitor's spacing makes them.
    // (A hundredth more, and left as it is within two: its cells' rounding varies the measure.)
    let taller = Math.max(1, Math.ceil((spacing.lines / lines) * 100) / 100);
    if (Math.abs(taller - lineHeight) <= 0.02) taller = lineHeight;
    else terminal.options.lineHeight = taller;
    const cell = { width: letters + spacing.letters, height: lines * taller };
    // Where the visitor spaces letters, a row's letters take the row's spacing, which fills their cells.
    frame.classList.toggle('letters-spaced', spacing.letters > 0);
    const cap = fillsItsWindow() ? Infinity : largestFontSize;
    const fit = chooseFit(room, cell, cap);
    // From a quarter pixel, whatever the size it starts from, so that fitting the
    // same room again finds the same size: a cell measured at another size rounds
    // otherwise, and the text would change by a fraction of a pixel each time.
    let size = Math.max(smallestFontSize, Math.floor(fit.fontSize * 4) / 4);
    setFontSize(terminal, size, spacing);
    if (fit.columns !== terminal.cols || fit.rows !== terminal.rows) terminal.resize(fit.columns, fit.rows);
    // Cells are rounded to whole pixels (in WebKit, a letter's advance too, up or
    // down), so a cell measured at one size may be a little larger or smaller at
    // another: the estimate may overflow the room, or leave steps of text unused.
    const fits = () => {
        const { width, height } = drawn();
        return width <= room.width && height <= room.height;
    };
    while (!fits() && size > smallestFontSize) {
        size = Math.max(smallestFontSize, size - 0.25);
        setFontSize(terminal, size, spacing);
    }
    // Larger steps, each with as many cells as fit at it, as long as the fewest the show needs still fit.
    const resizeTo = (columns, rows) => {
        if (columns !== terminal.cols || rows !== terminal.rows) terminal.resize(columns, rows);
    };
    // At most 4 px more, a quarter at a time: the estimate is off by a pixel's rounding.
    for (let step = 0; step < 16 && size + 0.25 <= cap && fits(); step += 1) {
        const before = { columns: terminal.cols, rows: terminal.rows };
        setFontSize(terminal, size + 0.25, spacing);
        const { width, height } = drawn();
        resizeTo(
            clamp(room.width / (width / terminal.cols), terminalSizes.fewestColumns, terminalSizes.columns),
            clamp(room.height / (height / terminal.rows), terminalSizes.fewestRows, terminalSizes.rows),
        );
        if (!fits()) {
            setFontSize(terminal, size, spacing);
            resizeTo(before.columns, before.rows);
            break;
        }
        size += 0.25;
    }
    // The text and row height for the status line's words, which lie over the last rows in a frame.
    frame.style.setProperty('--text-size', `${size}px`);
    frame.style.setProperty('--row-height', `${drawn().height / terminal.rows}px`);
    return true;
}

// Fits `terminal` now and whenever the screen changes: a resize, a turn, full
// screen entered or left, or the line of controls below it grown or shrunk (the
// full-screen button shows, the visitor's text spacing changes; not its words,
// whose largest it holds room for: word-room.js). Offers full screen where the browser lets an
// element have it (not the iPhone's Safari), from a button, which the keyboard
// reaches too; Escape leaves it, as the browser makes it.
export function keepFitted(terminal) {
    // In a frame, the status line's words lie over the terminal's last rows
    // (embed.css), and the line of controls keeps one row of buttons.
    const statusRoom = document.getElementById('status-room');
    if (document.getElementById('stage').dataset.fit === 'window' && statusRoom) {
        document.getElementById('terminal').append(statusRoom);
    }
    const readSpacing = watchTextSpacing(() => fit());
    keepTheRowsSpacing(document.querySelector('#terminal .xterm-rows'));
    // The room and spacing of the last fit made in view: the same again is left as it
    // is, for a fit measures its cells at the size it starts from, and their rounding
    // would change the text or its columns a little each time (a frame scrolled away
    // and back, a resize that changes nothing of the room).
    // (In view is known once IntersectionObserver first says; without it, always.)
    let inView = typeof IntersectionObserver !== 'function';
    let lastFitted = '';
    const fit = () => {
        const room = roomForCells(document.getElementById('terminal'));
        const spacing = readSpacing();
        const fitting = JSON.stringify([room, spacing]);
        if (inView && fitting === lastFitted) return;
        const fitted = fitTerminal(terminal, room, spacing);
        lastFitted = fitted && inView ? fitting : '';
    };
    const controls = document.getElementById('controls');
    // The line of controls as the first fit finds it, which may not last: the
    // full-screen button shows only after it; and the terminal, not fitted yet,
    // may overflow the window, whose scroll bar narrows the controls till they
    // wrap, and goes once it fits.
    let controlsHeight = controls.getBoundingClientRect().height;
    fit();
    window.addEventListener('resize', fit);
    // Out of view, xterm.js holds back a resize till the terminal is seen again, so
    // that a fit made meanwhile measures the cells it had: fit again once in view.
    if (typeof IntersectionObserver === 'function') {
        new IntersectionObserver((entries) => {
            inView = entries[entries.length - 1].isIntersecting;
            if (inView) fit();
        }).observe(document.getElementById('terminal'));
    }
    new ResizeObserver(([entry]) => {
        const height = entry.borderBoxSize?.[0]?.blockSize ?? entry.contentRect.height;
        if (height !== controlsHeight && fillsItsWindow()) fit();
        controlsHeight = height;
    }).observe(controls);
    document.addEventListener('fullscreenchange', () => {
        const button = document.getElementById('full-screen');
        button.textContent = inFullScreen() ? 'Quitter le plein écran' : 'Plein écran';
        fit();
    });
    const stage = document.getElementById('stage');
    if (!document.fullscreenEnabled || typeof stage.requestFullscreen !== 'function') return;
    const button = document.getElementById('full-screen');
    button.hidden = false;
    button.addEventListener('click', () => {
        // eslint-disable-next-line compat/compat -- guarded by fullscreenEnabled and requestFullscreen above
        const change = inFullScreen() ? document.exitFullscreen() : stage.requestFullscreen();
        change.catch((error) => console.warn(`full screen: ${error.message}`));
    });
}
