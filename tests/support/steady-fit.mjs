// The terminal's size through a show: once the show has started, its text keeps
// one size and its cells one number, whatever the status line and the button
// say, run after run and in every hold, as a screen that nobody sits at must
// look the same every minute.
import { expect } from './report.mjs';

// In the page, before its scripts: notes in window.fits each size the terminal
// is drawn at, as the page draws it, frame after frame (its font size, columns
// and rows, each with its moment, how many runs have started by then and what
// the status line said), and its size at the very moment each run starts (main
// called: show.startedAt set), marked `start`, which a frame's first drawing
// may come after; and each ResizeObserver loop error that the page reports (the
// browser's "ResizeObserver loop completed with undelivered notifications",
// which the console shows too).
export function recordFitsInPage() {
    if (window.fits) return;
    const record = { sizes: [], loopErrors: [] };
    window.fits = record;
    addEventListener('error', (event) => {
        if (/ResizeObserver loop/.test(String(event.message))) record.loopErrors.push(String(event.message));
    });
    let last = '';
    const note = (start) => {
        const terminal = window.show?.terminal;
        if (!terminal || !document.querySelector('#terminal .xterm-screen')) return;
        const size = { fontSize: terminal.options.fontSize, columns: terminal.cols, rows: terminal.rows };
        const key = `${size.columns}×${size.rows} ${size.fontSize}`;
        if (key === last && !start) return;
        last = key;
        record.sizes.push({
            ...size,
            start,
            at: performance.now(),
            runs: show.runs,
            status: document.getElementById('status')?.textContent ?? null,
        });
    };
    const look = () => {
        note(false);
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
    // The page's record of the show, as it puts it on the window: each start noted as it is set.
    let shown;
    Object.defineProperty(window, 'show', {
        configurable: true,
        get: () => shown,
        set(value) {
            shown = value;
            let startedAt = value.startedAt;
            Object.defineProperty(value, 'startedAt', {
                configurable: true,
                enumerable: true,
                get: () => startedAt,
                set(moment) {
                    startedAt = moment;
                    if (moment > 0) note(true);
                },
            });
        },
    });
}

// The terminal in `view`, as recordFitsInPage saw it, kept the size it had when
// the show first started until now, and no ResizeObserver loop error came:
// `where` names the frame or the page.
export async function expectOneSizeOnceStarted(view, where) {
    const { record, runs } = await view.evaluate(() => ({ record: window.fits ?? null, runs: window.show?.runs ?? 0 }));
    expect(record !== null, `${where}, the terminal's sizes are recorded from the page's start`);
    if (record === null) return;
    const { sizes, loopErrors } = record;
    // From the size at the first run's start on.
    const first = sizes.findIndex((size) => size.start);
    const kept = first === -1 ? [] : sizes.slice(first);
    const told = (size) =>
        `${size.columns}×${size.rows} at ${size.fontSize.toFixed(2)} px (${(size.at / 1000).toFixed(1)} s, `
        + `${size.start ? "a run's start" : `${size.runs} runs begun`}, status ${JSON.stringify(size.status)})`;
    const sizesOf = new Set(kept.map((size) => `${size.columns}×${size.rows} ${size.fontSize}`));
    expect(
        runs > 0 && first !== -1 && sizesOf.size === 1,
        `${where}, the terminal keeps one size once the show has started, through ${runs} runs begun: `
            + `${first === -1 ? 'no start seen' : `${sizesOf.size - 1} other sizes`} (${sizes.map(told).join(' → ')})`,
    );
    expect(
        loopErrors.length === 0,
        `${where}, no ResizeObserver loop error (${loopErrors.length}${loopErrors.length ? `: ${loopErrors[0]}` : ''})`,
    );
}
