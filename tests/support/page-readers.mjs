// The readers that run in the page (each handed to the engine's evaluate, so
// each stands alone, on the page's globals only): what it fetched, its record of
// the hand-overs, its terminal's lines and cells, its stage at one instant, and
// its layout.

// In the page: every resource it fetched that is neither its own nor from one of
// the `origins` (its host's), nor data: or blob:.
export function readForeignResourcesInPage(origins = []) {
    const own = [location.origin, ...origins];
    return performance
        .getEntriesByType('resource')
        .map((entry) => entry.name)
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
// runs, what the status line says (and how politely it speaks), what is in full
// screen, where the cursor is and whether it is drawn (and there, at the start
// of the first row), and what the terminal (its lines, up to the last cell
// written) and the listener hold, all read at one instant, once
// xterm.js has parsed exactly those hand-overs, however late it parses them (it
// does in tasks of its own, and goes on to later writes in the same task).
export function readStageInPage() {
    const read = () => {
        const buffer = show.terminal?.buffer.active;
        const lines = [];
        for (let row = 0; buffer && row < show.terminal.rows; row += 1) {
            lines.push(buffer.getLine(buffer.viewportY + row).translateToString(true));
        }
        const cursor = document.querySelector('#terminal .xterm-cursor')?.getBoundingClientRect();
        const firstRow = document.querySelector('#terminal .xterm-rows > div')?.getBoundingClientRect();
        const cursorDrawn = Boolean(cursor && cursor.width > 0 && cursor.height > 0);
        const status = document.getElementById('status');
        return {
            startedAt: show.startedAt,
            startedOnSharedClock: show.startedAt > 0 ? performance.timeOrigin + show.startedAt : null,
            at: show.startedAt > 0 ? performance.now() - show.startedAt : null,
            handOvers: show.handOvers.length,
            running: show.program !== null,
            ended: show.ended,
            status: status.textContent,
            statusLive: status.getAttribute('aria-live'),
            fullScreen: document.fullscreenElement?.id ?? null,
            // What the show's one button offers (pause, resume, replay, retry), or null where it is hidden.
            control: document.getElementById('show-control').hidden
                ? null
                : document.getElementById('show-control').dataset.action,
            paused: show.paused,
            lines,
            text: lines.join('').trim(),
            told: document.getElementById('narration').textContent,
            cursorAt: buffer ? [buffer.cursorX, buffer.cursorY] : null,
            cursorDrawn,
            cursorDrawnAtTopLeft:
                cursorDrawn
                && firstRow !== undefined
                && Math.abs(cursor.top - firstRow.top) < 1
                && Math.abs(cursor.left - firstRow.left) < 1,
        };
    };
    if (!show.terminal) return read();
    return new Promise((resolve) => {
        // The page writes each hand-over to the terminal in the task that records
        // it, so the `written` so far are all that xterm.js has parsed when it calls
        // back, before it parses any later one. One that came meanwhile is queued
        // behind: then read again, behind it.
        const readOnceParsed = () => {
            const written = show.handOvers.length;
            show.terminal.write('', () => {
                if (show.handOvers.length === written) resolve(read());
                else readOnceParsed();
            });
        };
        readOnceParsed();
    });
}

// In the page or a frame: the words that a visitor reads on the show's button
// (null where it is not drawn) and on its status line ('' where it says nothing,
// or is not drawn), as drawn: the innerText of
// the room that holds each with the copies of its other wordings (word-room.js),
// or of the element where it has none, so that a copy drawn in view would be
// read too, and words drawn unseen would not.
export function readWordsInPage() {
    const read = (id, unseen) => {
        const element = document.getElementById(id);
        const drawn = element.getClientRects().length > 0 && getComputedStyle(element).visibility === 'visible';
        const room = element.parentElement.classList.contains('word-room') ? element.parentElement : element;
        return drawn ? room.innerText.replace(/\s+/g, ' ').trim() : unseen;
    };
    return { button: read('show-control', null), status: read('status', '') };
}

// In the page, or in a frame that the embed fills, as it has laid the terminal
// out: its engine, its size and what scrolls in it (with `scrolledTo`, once the
// terminal is scrolled into the middle of the window, as a visitor would), where
// the terminal, its cells, its controls and the bar's "98%" are, the terminal's
// cells and text, the rows drawn and how high, what is in full screen, and
// whether full screen is offered.
export function readFitInPage(scrolledTo = false) {
    const terminal = document.getElementById('terminal');
    if (scrolledTo) terminal.scrollIntoView({ block: 'center' });
    const box = (element) => {
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { left, top, right, bottom };
    };
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')];
    let percentBox = null;
    if (rows[4]) {
        const walker = document.createTreeWalker(rows[4], NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node && !percentBox; node = walker.nextNode()) {
            const at = node.textContent.indexOf('98%');
            if (at >= 0) {
                const range = document.createRange();
                range.setStart(node, at);
                range.setEnd(node, at + 3);
                percentBox = box(range);
            }
        }
    }
    // Whether anything scrolls sideways: a try, undone.
    const { scrollY } = window;
    window.scrollTo(200, scrollY);
    const scrolledSideways = window.scrollX;
    window.scrollTo(0, scrollY);
    return {
        engine: /Firefox\//.test(navigator.userAgent)
            ? 'firefox'
            : /Chrome\//.test(navigator.userAgent)
              ? 'chromium'
              : 'webkit',
        width: window.innerWidth,
        height: window.innerHeight,
        scrollWidth: document.documentElement.scrollWidth,
        scrollHeight: document.documentElement.scrollHeight,
        scrolledSideways,
        terminal: box(terminal),
        screen: box(document.querySelector('#terminal .xterm-screen')),
        controls: box(document.getElementById('controls')),
        columns: show.terminal.cols,
        rows: show.terminal.rows,
        drawnRows: rows.length,
        rowHeight: rows[0]?.getBoundingClientRect().height ?? 0,
        fontSize: show.terminal.options.fontSize,
        percentBox,
        fullScreen: document.fullscreenElement?.id ?? null,
        fullScreenOffered: !document.getElementById('full-screen').hidden,
    };
}

// In the page or frame: the box of the status line's words as drawn (none where
// it says nothing), and those of each of the terminal's rows' written text and
// of its cursor, each a { left, top, right, bottom }.
export function readWordsOverTheScreenInPage() {
    const drawnBox = (node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        const { left, top, right, bottom, width, height } = range.getBoundingClientRect();
        return width > 0 && height > 0 ? { left, top, right, bottom } : null;
    };
    const status = document.getElementById('status');
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')]
        .filter((row) => row.textContent.trim() !== '')
        .map((row) => ({ text: row.textContent.trim(), ...drawnBox(row) }));
    const cursor = document.querySelector('#terminal .xterm-cursor');
    const { left, top, right, bottom } = cursor?.getBoundingClientRect() ?? {};
    return {
        words: status.textContent,
        status: status.textContent.trim() === '' ? null : drawnBox(status),
        written: cursor ? [...rows, { text: 'the cursor', left, top, right, bottom }] : rows,
    };
}
