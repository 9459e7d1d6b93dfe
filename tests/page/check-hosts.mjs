// The embed in other people's pages, in real time: blog posts styled by the
// stylesheets that real sites use, installed from npm, each holding the
// README's <iframe> snippet as it is written, below the fold, scrolled to; and
// plain posts whose frame lands at chosen fractions of a pixel. Every post is
// opened at once, each in a browser window of its own, so that all are in view
// together; each frame must start once it is seen, play the exact show and keep
// its whole terminal inside the frame.
//   node check-hosts.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is SITE:ENGINE, where SITE is
//   same-site   the posts from another port of the embed's host (127.0.0.1), as a
//               blog that hosts the folder on its own domain: Chromium keeps the
//               frame in the post's own process
//   other-site  the posts from localhost, the embed from 127.0.0.1: another site
// and ENGINE is chromium (throttling hidden tabs, as visitors' does) or firefox.
import { mkdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { launchChromium, launchFirefox } from '../support/browser.mjs';
import { recordPageErrors, refuseOtherOrigins } from '../support/engines.mjs';
import { checkArguments, expectNoErrorInPage, expectNothingForeign, expectTheWholeShow, lateness, modulePath, pause,
    waitForFrame, waitForStart } from '../support/page-driver.mjs';
import { expect, expectFitsItsFrame, finish, readFitInPage, readStageInPage } from '../support/show-checks.mjs';
import { recordErrorsInPage, serveFolder } from '../support/serve.mjs';

const sites = ['same-site', 'other-site'];
const engines = ['chromium', 'firefox'];
const context = checkArguments('check-hosts.mjs same-site:ENGINE|other-site:ENGINE',
    (name, argument) => sites.includes(name) && engines.includes(argument));
const { expected } = context;
// The posts are read for a while before the reader scrolls down to the show.
const scrolledAfter = 5000;
const viewport = { width: 1280, height: 800 };

// The stylesheets, each as its npm package ships it, and the class its
// documentation gives the element that holds a page's content.
const stylesheets = [
    { name: 'Bootstrap', package: 'bootstrap', file: 'dist/css/bootstrap.min.css', container: 'container' },
    { name: 'Pico', package: '@picocss/pico', file: 'css/pico.min.css', container: 'container' },
    { name: 'Simple.css', package: 'simpledotcss', file: 'simple.min.css' },
    { name: 'Water.css', package: 'water.css', file: 'out/water.min.css' },
    { name: 'Sakura', package: 'sakura.css', file: 'css/sakura.css' },
    { name: 'new.css', package: '@exampledev/new.css', file: 'new.css' },
    { name: 'MVP.css', package: 'mvp.css', file: 'mvp.css' },
];
// Unstyled posts whose frame top lands this far past a whole pixel, once scrolled to.
const fractions = [0.22, 0.45, 0.55];

// The README's snippet for a post, as it is written there, with its address.
const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
const snippet = /```html\n(<iframe src="([^"]+)"[^]*?<\/iframe>)\n```/.exec(readme);
if (!snippet) {
    expect(false, 'the README holds an <iframe src="..."> snippet for a post');
    finish();
}
const [, snippetText, snippetAddress] = snippet;

const paragraph = (index) => `<p>Paragraph ${index + 1} of the post. The transport of a subject to another `
    + 'multiverse is a small show in a terminal: it types its lines one byte at a time, draws a bar that '
    + 'climbs to 98 %, then fails in red. Readers scroll past this text on their way down to it, as they '
    + 'would in any post that shows a terminal program at work.</p>';

// A blog post in the stylesheet's own markup, the show nine paragraphs down.
function stylishPost(sheet, embed) {
    const head = `<link rel="stylesheet" href="css/${basename(sheet.file)}">`;
    const container = sheet.container ? ` class="${sheet.container}"` : '';
    const before = Array.from({ length: 9 }, (_, index) => paragraph(index)).join('\n');
    const body = `<header><nav><a href="#">Home</a> <a href="#">Archive</a></nav></header>\n<main${container}>\n`
        + `<article>\n<h1>The show in a post, styled by ${sheet.name}</h1>\n${before}\n`
        + `${snippetText.replace(snippetAddress, embed)}\n${paragraph(9)}\n</article>\n</main>`;
    return { head, body };
}

// An unstyled post whose frame top is `fraction` past a whole pixel in the page.
function fractionPost(fraction, embed) {
    const head = '<style>body { margin: 0; font-family: sans-serif; } iframe { display: block; border: 0; }</style>';
    const body = `<h1 style="margin: 0; height: 60px">A post</h1>\n<div style="height: ${1500 + fraction}px"></div>\n`
        + `${snippetText.replace(snippetAddress, embed)}\n<div style="height: 1500px"></div>`;
    return { head, body };
}

const hostFolder = join(context.artefacts, 'hosts', `hosts-${context.name}-${context.argument}`);
mkdirSync(join(hostFolder, 'css'), { recursive: true });
for (const sheet of stylesheets) {
    try {
        symlinkSync(modulePath(`${sheet.package}/${sheet.file}`, sheet.package), join(hostFolder, 'css', basename(sheet.file)));
    } catch (error) {
        if (error.code !== 'EEXIST') throw error;
    }
    sheet.page = `post-${sheet.name.replace(/\W+/g, '')}.html`;
}

function writePost(file, title, { head, body }) {
    writeFileSync(join(hostFolder, file), '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
        + '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        + `<title>${title}</title>\n<link rel="icon" href="data:,">\n${head}\n</head>\n<body>\n${body}\n</body>\n</html>\n`);
    return file;
}

// In the post: where its frame is, and whether the reader has seen it yet.
function readFramePlace() {
    const { top, bottom } = document.querySelector('iframe').getBoundingClientRect();
    return { top, bottom, viewportHeight: window.innerHeight };
}

// In the post: the reader scrolls its frame into the middle of the window;
// resolves to that moment on the clock that every document shares.
function scrollToTheFrame() {
    const at = performance.timeOrigin + performance.now();
    document.querySelector('iframe').scrollIntoView({ block: 'center' });
    return at;
}

async function launch(engineName) {
    return engineName === 'chromium' ? launchChromium([], { throttled: true }) : launchFirefox();
}

// One post in a window of its own: it loads, is read for a while, its frame is
// scrolled to, and the show must start then and play exactly, inside its frame.
async function playPost(browser, post, origins, engineName) {
    const page = await browser.newPage({ type: 'window' });
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(recordErrorsInPage);
    // The post's window, as the page driver's checks take an engine.
    const host = { name: engineName, page, errors: recordPageErrors(page),
        refused: engineName === 'chromium' ? await refuseOtherOrigins(page, origins) : null };
    await page.goto(post.address, { waitUntil: 'load' });
    const before = await page.evaluate(readFramePlace);
    expect(before.top >= before.viewportHeight, `${post.where}: the show is below the fold when the post opens `
        + `(its top at ${before.top.toFixed(2)} px in a window ${before.viewportHeight} px high)`);
    await pause(scrolledAfter);
    const loadedEarly = page.frames().find((frame) => frame.url().includes('embed.html'));
    if (loadedEarly) {
        const waiting = await loadedEarly.evaluate(readStageInPage).catch(() => null);
        if (waiting) {
            expect(waiting.startedAt === 0 && waiting.handOvers === 0 && !waiting.running,
                `${post.where}: loaded before it was scrolled to, the show waits (${waiting.handOvers} hand-overs; `
                + `${JSON.stringify(waiting.status)})`);
        }
    }
    const scrolledAt = await page.evaluate(scrollToTheFrame);
    const view = await waitForFrame(host, 'embed.html');
    await waitForStart(view).catch(() => {
        throw new Error('the show did not start within 20 s of its frame being scrolled to');
    });
    // Where the frame came to rest: some stylesheets scroll smoothly.
    const { top } = await page.evaluate(readFramePlace);
    if (post.fraction !== undefined) {
        // Chromium lays out in 64ths of a pixel, Firefox in 60ths.
        expect(Math.abs(top - Math.floor(top) - post.fraction) < 0.02, `${post.where}: scrolled to, the frame's top `
            + `is ${post.fraction} px past a whole pixel (${top.toFixed(3)} px)`);
    }
    await expectTheWholeShow(view, expected, post.where);
    const fit = await view.evaluate(readFitInPage);
    const delay = await view.evaluate(() => performance.timeOrigin + show.startedAt) - scrolledAt;
    console.log(`${post.where}: frame top at ${top.toFixed(3)} px; started ${delay.toFixed(0)} ms after it `
        + 'was scrolled to');
    expect(delay >= -1 && delay <= lateness, `${post.where}: the show starts once it is seen, `
        + `${delay.toFixed(0)} ms after (at most ${lateness} ms)`);
    expectFitsItsFrame(fit, post.where);
    await expectNothingForeign(host, origins);
    await expectNoErrorInPage(host);
    await page.screenshot({ path: join(context.artefacts, `hosts-${context.name}-${engineName}-${post.file}.png`) });
}

const server = await serveFolder(context.folder);
const hostServer = await serveFolder(hostFolder);
// The same server answers as 127.0.0.1 and as localhost: another site for the browser.
const hostOrigin = context.name === 'same-site' ? hostServer.origin : hostServer.origin.replace('127.0.0.1', 'localhost');
const embed = `${server.origin}/embed.html`;
const posts = [
    ...stylesheets.map((sheet) => ({ file: writePost(sheet.page, `A post styled by ${sheet.name}`, stylishPost(sheet, embed)),
        where: `${sheet.name}, ${context.name}` })),
    ...fractions.map((fraction) => ({ fraction, file: writePost(`post-at-${fraction}.html`,
        `A post whose frame is ${fraction} px past a pixel`, fractionPost(fraction, embed)),
    where: `a frame ${fraction} px past a pixel, ${context.name}` })),
].map((post) => ({ ...post, address: `${hostOrigin}/${post.file}` }));
console.log(`the embed from ${server.origin}, the posts from ${hostOrigin}`);

const browser = await launch(context.argument);
try {
    await Promise.all(posts.map((post) => playPost(browser, post, [server.origin, hostOrigin], context.argument)
        .catch((error) => expect(false, `${post.where}: ${error.message}`))));
} finally {
    await browser.close();
    await server.close();
    await hostServer.close();
}
finish();
