// The keyboard in a host's article that frames the show twice, in real time: a
// link, the embed from the article's own site (another port), a link, the embed
// from another site (localhost against 127.0.0.1), a link. From the link before
// the frames, Tab walks each frame's controls and the links, with no stop in
// either terminal, and Shift+Tab comes back the same way: before either show
// starts (each frame folded to a strip), while both play and once both have
// ended; each frame's controls show their focus (once both have ended, each
// indicator judged as drawn: tests/support/focus-ring.mjs). In each frame, the
// show's button pressed from the keyboard pauses it and resumes it and keeps the
// focus; each show's first hand-overs are judged.
//   node check-keyboard.mjs article:ENGINE PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// ENGINE is chromium, firefox or webkit.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { engineNames } from '../support/engines.mjs';
import { expectKeyboardWalk, expectTabsTo, expectTheButtonKeepsTheFocus } from '../support/keyboard.mjs';
import {
    checkArguments,
    expectTheFirstHandOvers,
    waitForEnd,
    waitForFrame,
    waitForStart,
    withPage,
    writeHostPage,
} from '../support/page-driver.mjs';
import { readStageInPage } from '../support/page-readers.mjs';
import { expect, finish } from '../support/report.mjs';

const context = checkArguments(
    'check-keyboard.mjs article:ENGINE',
    (name, argument) => name === 'article' && engineNames.includes(argument),
);
const { expected } = context;
const hostFolder = join(context.artefacts, 'hosts', `keyboard-${context.argument}`);
mkdirSync(hostFolder, { recursive: true });

// Each frame at the README's snippet's size, in a box of the article that first
// shows a strip of it only, as a folded section does: 100 px, less than half of a
// terminal of 21 rows or more of the least text that such a frame allows
// (leastTextFor: 330 px and more), so that neither show can start wherever the
// focus scrolls the box. Unfolded, the whole article is in the window, and both
// start at once. WebKit's display holds the window, toolbar and all.
const frameSize = { width: 700, height: 450 };
const foldedHeight = 100;
const viewport = { width: 900, height: 1250 };
const screen = { width: 1280, height: 1400 };

function article(engine) {
    const frame = (id, origin, title, allow) =>
        `<div class="fold"><iframe id="${id}" src="${origin}/embed.html?${id}" `
        + `title="${title}" width="${frameSize.width}" height="${frameSize.height}"${allow}></iframe></div>`;
    return {
        title: 'An article that shows the show twice',
        head:
            '<style>body { margin: 1rem; font-family: sans-serif; } iframe { display: block; border: 0; }\n'
            + `.fold { height: ${foldedHeight}px; overflow: hidden; } .unfolded .fold { height: auto; }</style>\n`,
        body:
            '<h1>The show, twice</h1>\n'
            + '<p>Before the show, <a id="before" href="#notes">a link</a>.</p>\n'
            + `${frame('same-site', engine.origin, 'entrevers, le spectacle', ' allow="fullscreen"')}\n`
            + '<p>Between the two, <a id="between" href="#notes">another link</a>.</p>\n'
            + `${frame('other-site', engine.otherSiteOrigin, 'entrevers, le spectacle, encore', '')}\n`
            + '<p id="notes">After the show, <a id="after" href="#notes">a last link</a>.</p>',
    };
}

// The link before the frames, where each walk starts: the reader is on it.
const before = { name: 'the link before the frames', selector: '#before' };

// Where Tab must stop from there, in the article's order as written above and
// each frame's as embed.html writes it: the show's button once a run is asked
// for (`playing`), full screen where the host allows it (the first frame only),
// and the link to the show's page. Nothing of either terminal, which comes first.
function stops(playing) {
    const button = (frame, which) =>
        playing ? [{ name: `the ${which} frame's show button`, frame, selector: '#show-control', ring: true }] : [];
    return [
        ...button('same-site', 'first'),
        { name: "the first frame's full-screen button", frame: 'same-site', selector: '#full-screen', ring: true },
        { name: "the first frame's link", frame: 'same-site', selector: '#about', ring: true },
        { name: 'the link between the frames', selector: '#between' },
        ...button('other-site', 'second'),
        { name: "the second frame's link", frame: 'other-site', selector: '#about', ring: true },
        { name: 'the link after the frames', selector: '#after' },
    ];
}

// What each frame's show is doing: whether it started, and what its button offers (null: hidden).
async function readShows(frames) {
    const shows = {};
    for (const [id, view] of Object.entries(frames)) {
        const stage = await view.evaluate(readStageInPage);
        shows[id] = { started: stage.startedAt > 0, control: stage.control, ended: stage.ended };
    }
    return shows;
}

const describe = (shows) =>
    Object.entries(shows)
        .map(
            ([id, show]) =>
                `${id}: ${show.started ? 'started' : 'not started'}`
                + `${show.ended ? ', ended' : ''}, its button ${show.control ?? 'hidden'}`,
        )
        .join('; ');

// The reader's focus on the link before the frames: the article's heading clicked,
// then the link focused. In WebKit the keys go to the frame that WebDriver went
// into last, whatever the article's script focuses, till a click in the article
// takes them back (and gives the focus back to the element it had last).
async function focusTheLinkBefore(engine) {
    await engine.click('h1');
    await engine.evaluate(() => document.getElementById('before').focus());
}

async function checkArticle(engineName) {
    await withPage(context, { engine: engineName, hostFolder, anotherSite: true, viewport, screen }, async (engine) => {
        await engine.openHost(writeHostPage(hostFolder, 'article.html', article(engine)));
        const laidOut = await engine.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        expect(
            laidOut.width === viewport.width && laidOut.height === viewport.height,
            `the article is laid out at `
                + `${laidOut.width}×${laidOut.height} (${viewport.width}×${viewport.height} asked)`,
        );
        const frames = {};
        for (const id of ['same-site', 'other-site']) {
            frames[id] = await waitForFrame(engine, `embed.html?${id}`);
            await frames[id].waitUntil(() => Boolean(window.show?.terminal), 20000);
        }
        const walkFromTheLinkBefore = async (playing, when, indicators = false) => {
            await focusTheLinkBefore(engine);
            return expectKeyboardWalk(engine, stops(playing), when, { frames, from: before, indicators });
        };

        await walkFromTheLinkBefore(false, 'before either show starts');
        const folded = await readShows(frames);
        expect(
            Object.values(folded).every((show) => !show.started && show.control === null),
            `each frame folded to a `
                + `${foldedHeight}-px strip, neither show starts, walked through or not (${describe(folded)})`,
        );

        await engine.evaluate(() => document.body.classList.add('unfolded'));
        for (const view of Object.values(frames)) await waitForStart(view);
        const playing = await readShows(frames);
        expect(
            Object.values(playing).every((show) => show.started && show.control === 'pause'),
            `unfolded, both ` + `shows start and offer their pause (${describe(playing)})`,
        );
        await walkFromTheLinkBefore(true, 'while both play');
        for (const [id, view] of Object.entries(frames)) {
            await expectTheFirstHandOvers(
                view,
                expected,
                `the frame from ${id === 'same-site' ? 'the same site' : 'another site'}`,
            );
        }

        // Each frame's button from the keyboard, once its first hand-overs are judged: Enter
        // and Space each pause one show and resume the other.
        const way = stops(true);
        await focusTheLinkBefore(engine);
        if (await expectTabsTo(engine, way.slice(0, 1), "to the first frame's button", frames)) {
            await expectTheButtonKeepsTheFocus(
                engine,
                way[0],
                [
                    { key: 'Enter', does: 'pauses its show', offers: 'resume' },
                    { key: 'Space', does: 'resumes it', offers: 'pause' },
                ],
                'in the frame from the same site',
                frames,
            );
        }
        if (await expectTabsTo(engine, way.slice(1, 5), "on to the second frame's button", frames)) {
            await expectTheButtonKeepsTheFocus(
                engine,
                way[4],
                [
                    { key: 'Space', does: 'pauses its show', offers: 'resume' },
                    { key: 'Enter', does: 'resumes it', offers: 'pause' },
                ],
                'in the frame from another site',
                frames,
            );
        }

        for (const view of Object.values(frames)) await waitForEnd(view, expected);
        const ended = await readShows(frames);
        expect(
            Object.values(ended).every((show) => show.ended && show.control === 'replay'),
            `both shows end and ` + `offer to play again (${describe(ended)})`,
        );
        await walkFromTheLinkBefore(true, 'once both have ended', true);
        await engine.shoot(`keyboard-article-${engineName}`);
    });
}

await checkArticle(context.argument);
finish();
