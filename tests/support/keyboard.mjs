// A visitor's keyboard on the page or on a host's page that frames it, in any
// engine: Tab walks a hand-written list of stops and Shift+Tab comes back the
// same way, each stop holding the focus and, where it is the show's, showing
// it; and the show's button, pressed from the keyboard, keeps the focus.
// A stop is { name, selector, frame, ring }: `frame` is the id of the <iframe>
// of the page whose document holds it (none for the page's own), and `ring`
// says that the stop is the show's, which must show its focus. `frames` maps
// each such id to its view (waitForFrame's), where the frame's focus is read in
// its own document. In WebKit a view's command focuses the document it goes to
// (WebDriver does so), so a frame is read only while the page says it holds the
// focus: the walk leaves the focus where the keys put it.
import { startFocusIndicatorMeasure } from './focus-ring.mjs';
import { offersInPage } from './page-driver.mjs';
import { expect } from './report.mjs';

// How long a key's effect may take to reach the document that it moves the
// focus to (another process, for a frame of another site).
const settling = 5000;

// In a document: its focused element, described, whether it is `selector`'s
// and inside the terminal, and the focus ring that it is drawn with.
export function readFocusInPage(selector) {
    const active = document.activeElement;
    const describe = (element) => {
        if (!element) return 'nothing';
        const href = element.getAttribute('href');
        return (
            `${element.localName}${element.id ? `#${element.id}` : ''}${href ? `[href="${href}"]` : ''}`
            + `${element.className && typeof element.className === 'string' ? `.${element.className.split(' ')[0]}` : ''}`
        );
    };
    const style = active ? getComputedStyle(active) : null;
    return {
        matches: Boolean(active?.matches(selector)),
        found: describe(active),
        inTerminal: Boolean(active?.closest('#terminal')),
        documentFocused: document.hasFocus(),
        ring: {
            style: style?.outlineStyle ?? 'none',
            width: Number.parseFloat(style?.outlineWidth) || 0,
            focusVisible: Boolean(active?.matches(':focus-visible')),
        },
    };
}

// Waits until `selector`'s element has the focus in `view`'s document, for a
// while at most, and reads the focus there then, whether it came or not.
async function settleAndRead(view, selector) {
    await view.waitUntil((wanted) => document.activeElement?.matches(wanted), settling, selector).catch(() => {});
    return view.evaluate(readFocusInPage, selector);
}

// The focus as it is now, against `stop`: in the page, then, where the page's
// focus is on one of `frames`, in that frame's own document. Resolves to
// { held, found }: whether the stop has it (and shows it, if it is the show's).
async function readFocusAgainst(engine, stop, frames) {
    const top = await settleAndRead(engine, stop.frame ? `iframe#${stop.frame}` : stop.selector);
    const frameId = /^iframe#([\w-]+)/.exec(top.found)?.[1];
    let focus = top;
    let found = top.found;
    if (frameId && frames[frameId]) {
        focus =
            stop.frame === frameId
                ? await settleAndRead(frames[frameId], stop.selector)
                : await frames[frameId].evaluate(readFocusInPage, stop.selector);
        found = `${focus.found} in the frame #${frameId}`;
    }
    const { style, width, focusVisible } = focus.ring;
    const ringShown = style !== 'none' && width > 0 && focusVisible;
    const held = top.matches && (!stop.frame || focus.matches) && !focus.inTerminal && (!stop.ring || ringShown);
    if (focus.inTerminal) found += ', inside the terminal';
    if (!top.documentFocused) found += ', the page not focused';
    if (stop.ring) found += `, its ring ${style} ${width} px${focusVisible ? '' : ', not :focus-visible'}`;
    return { held, found };
}

// Presses `key` and expects the focus on `stop` then; resolves to whether it was.
async function pressAndExpect(engine, key, stop, frames, what) {
    await engine.pressKeys([key]);
    const { held, found } = await readFocusAgainst(engine, stop, frames);
    return expect(
        held,
        `${what}: ${key} puts the focus on ${stop.name}${stop.ring ? ', which shows it' : ''} ` + `(${found})`,
    );
}

// Each [key, stop] of `way` in turn, up to its first wrong step, the focus left
// there; resolves to whether every step held. With `indicators`, each stop of the
// show's that Tab reaches is also judged by its focus indicator as drawn
// (tests/support/focus-ring.mjs), against the stop before it, or `from`.
async function walk(engine, way, where, frames, { indicators = false, from = null } = {}) {
    for (const [index, [key, stop]] of way.entries()) {
        const what = `${where}, press ${index + 1} of ${way.length}`;
        const previous = index > 0 ? way[index - 1][1] : from;
        const measure =
            indicators && key === 'Tab' && stop.ring ? await startFocusIndicatorMeasure(engine, stop, previous) : null;
        if (!(await pressAndExpect(engine, key, stop, frames, what))) return false;
        if (measure) {
            const { held, found } = await measure(frames);
            expect(
                held,
                `${what}: the focus indicator of ${stop.name}, as drawn, changes by 3:1 at least the area `
                    + `of a 2 px thick perimeter of it (${found})`,
            );
        }
    }
    return true;
}

// From wherever the check put the focus, before the first of `stops`: Tab
// reaches each stop in turn, one press each, and Shift+Tab comes back from the
// last to the first the same way, and on to `from`, the stop that had the focus
// at the start, if given; resolves to whether it held throughout. With
// `indicators`, each of the show's stops is judged by its indicator as drawn,
// as Tab reaches it.
export function expectKeyboardWalk(engine, stops, where, { frames = {}, from = null, indicators = false } = {}) {
    const back = [...stops.slice(0, -1).reverse(), ...(from ? [from] : [])];
    return walk(
        engine,
        [...stops.map((stop) => ['Tab', stop]), ...back.map((stop) => ['Shift+Tab', stop])],
        where,
        frames,
        { indicators, from },
    );
}

// Tab reaches each of `stops` in turn, one press each, from wherever the focus is.
export function expectTabsTo(engine, stops, where, frames = {}) {
    return walk(
        engine,
        stops.map((stop) => ['Tab', stop]),
        where,
        frames,
    );
}

// With the focus on `stop`, the show's button (in a frame or not): each of
// `presses`, { key, does, offers }, pressed there does what it says, the button
// offering `offers` next, and the focus stays on it, shown; up to the first
// press that does not, after which the keys go elsewhere.
export async function expectTheButtonKeepsTheFocus(engine, stop, presses, where, frames = {}) {
    const view = stop.frame ? frames[stop.frame] : engine;
    for (const { key, does, offers } of presses) {
        await engine.pressKeys([key]);
        const offered = await view.waitUntil(offersInPage, 10000, offers).then(
            () => true,
            () => false,
        );
        const now = await view.evaluate(() => document.getElementById('show-control').dataset.action);
        const { held, found } = await readFocusAgainst(engine, stop, frames);
        if (
            !expect(
                offered && held,
                `${where}: ${key} on ${stop.name} ${does}, the button offering ${offers} next `
                    + `(${now}), and the focus stays on it, shown (${found})`,
            )
        )
            return;
    }
}

// A click in the middle of the terminal gives nothing of it the focus.
export async function expectNoFocusFromAClickOnTheTerminal(engine, where) {
    await engine.click('#terminal');
    const focus = await engine.evaluate(readFocusInPage, '#terminal *');
    expect(!focus.inTerminal, `${where}, a click on the terminal gives nothing of it the focus (${focus.found})`);
}
