// WebKitGTK's MiniBrowser, driven over W3C WebDriver by Debian's WebKitWebDriver,
// in an Xvfb display of its own: the display and the driver's port are free
// ones, so that tests in parallel don't collide. A missing tool fails the test
// and names its package.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fail, findOnPath } from './browser.mjs';

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Xvfb picks a free display itself and writes its number on file descriptor 3.
// Resolves to { display, server }; a headful Chromium draws there too (browser.mjs).
export function startDisplay(xvfb, screen) {
    return new Promise((resolve, reject) => {
        const server = spawn(
            xvfb,
            ['-displayfd', '3', '-screen', '0', `${screen.width}x${screen.height}x24`, '-nolisten', 'tcp'],
            { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] },
        );
        let written = '';
        server.stdio[3].on('data', (data) => {
            written += data;
            if (written.includes('\n')) resolve({ display: `:${written.trim()}`, server });
        });
        server.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it had a display`)));
    });
}

// Asks `ready()` from Node, every 100 ms for 10 s, until it resolves to true;
// fails saying that `what` never answered. (webkit.waitUntil waits in the page.)
async function askUntilReady(ready, what) {
    for (let tries = 0; tries < 100; tries += 1) {
        if (await ready().catch(() => false)) return;
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`${what} never answered`);
}

// MiniBrowser's own switches, passed through WebKitWebDriver, which then needs to
// be told where MiniBrowser is (in the machine's multiarch folder): [] leaves it as
// the driver finds and starts it.
function browserOptions(switches) {
    if (switches.length === 0) return {};
    const binary = readdirSync('/usr/lib')
        .map((folder) => join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser'))
        .find((path) => existsSync(path));
    if (!binary) fail('MiniBrowser is missing: apt-get install webkit2gtk-driver');
    return { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...switches] } };
}

// MiniBrowser's toolbar holds its window at least 447 px wide, wider than a
// phone: a stylesheet of GTK's, in a folder of settings of its own (which also
// keeps the machine's own out), squeezes its buttons and address field so that
// the window can be as narrow as 320 px. The page is not touched.
function compactToolbarSettings() {
    const folder = mkdtempSync(join(tmpdir(), 'entrevers-minibrowser-'));
    mkdirSync(join(folder, 'gtk-3.0'));
    writeFileSync(
        join(folder, 'gtk-3.0', 'gtk.css'),
        'button, entry, image { min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; }\n',
    );
    return folder;
}

// WebDriver's codes for the keys that the checks press.
const keyCodes = { Tab: '\uE004', Shift: '\uE008', Enter: '\uE007', Space: '\uE00D' };

// Resolves to { goto(url), evaluate(fn, arg), waitUntil(fn, milliseconds, ...args), hide(), reveal(),
// setViewport(size), setWindowSize(size), click(selector), press(selector, key), pressKeys(keys),
// screenshot(), close(), send(method, path, body) }, in a display of `screen`'s size, where send() is a command of the
// session (`path` after /session/ID) and `place` where the commands go (see goToPlace).
// `switches` are MiniBrowser's (MiniBrowser --help-all), such as --enable-javascript=false.
// `composited: false` draws without compositing, which, with no GPU, Xvfb's WebKit
// does through Mesa's software GL: twenty posts one after another took 2.7 cores so,
// 0.9 drawn without (tests/page/CMakeLists.txt).
export async function launchWebKit({ screen = { width: 1280, height: 800 }, switches = [], composited = true } = {}) {
    const xvfb = findOnPath('Xvfb');
    if (!xvfb) fail('Xvfb is missing: apt-get install xvfb');
    const driver = findOnPath('WebKitWebDriver');
    if (!driver) fail('WebKitWebDriver is missing: apt-get install webkit2gtk-driver');
    console.log(`browser: MiniBrowser through ${driver}`);

    const { display, server: displayServer } = await startDisplay(xvfb, screen);
    const port = await freePort();
    const settings = compactToolbarSettings();
    const drawing = composited ? {} : { WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
    const driverProcess = spawn(driver, [`--port=${port}`, '--host=127.0.0.1'], {
        env: { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: settings, ...drawing },
        stdio: 'ignore',
    });
    const base = `http://127.0.0.1:${port}`;
    async function command(method, path, body) {
        const response = await fetch(`${base}${path}`, {
            method,
            headers: { 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value?.message ?? response.status}`);
        return answer.value;
    }
    const stop = () => {
        driverProcess.kill();
        displayServer.kill();
        rmSync(settings, { recursive: true, force: true });
    };
    // A check that fails and exits at once (fail(), failAfter()) leaves no display,
    // driver or settings behind.
    process.once('exit', stop);
    let session;
    try {
        await askUntilReady(async () => (await command('GET', '/status')).ready, 'WebKitWebDriver');
        session = (
            await command('POST', '/session', {
                capabilities: {
                    alwaysMatch: {
                        browserName: 'MiniBrowser',
                        pageLoadStrategy: 'normal',
                        ...browserOptions(switches),
                    },
                },
            })
        ).sessionId;
    } catch (error) {
        stop();
        throw error;
    }
    const path = `/session/${session}`;
    // What evaluate() may await in the page (a moment of the show, its end): as long
    // as any check runs, whose own limit (failAfter) ends it first.
    const evaluateTimeout = 300000;
    await command('POST', `${path}/timeouts`, { script: evaluateTimeout });
    // The window's size, as hide() found it.
    let rect = null;
    // The page's viewport, as it reads it.
    const viewport = () =>
        command('POST', `${path}/execute/sync`, {
            script: 'return { width: innerWidth, height: innerHeight };',
            args: [],
        });
    const webkit = {
        async goto(url) {
            await command('POST', `${path}/url`, { url });
        },
        // Runs `fn` in the page, with `arg`, and resolves to its (awaited) result.
        async evaluate(fn, arg) {
            return command('POST', `${path}/execute/sync`, {
                script: `return (${fn}).apply(null, arguments);`,
                args: arg === undefined ? [] : [arg],
            });
        },
        // Resolves once `fn(...args)` holds in the page, which asks it every 500 ms. The
        // session's script timeout is the wait's meanwhile, then evaluate's again.
        async waitUntil(fn, milliseconds, ...args) {
            await command('POST', `${path}/timeouts`, { script: milliseconds });
            const waiting = command('POST', `${path}/execute/sync`, {
                script: `const holds = ${fn};
                    const args = arguments;
                    return new Promise((resolve) => {
                        const ask = () => (holds(...args) ? resolve(true) : setTimeout(ask, 500));
                        ask();
                    });`,
                args,
            });
            try {
                return await waiting;
            } finally {
                await command('POST', `${path}/timeouts`, { script: evaluateTimeout }).catch(() => {});
            }
        },
        // Minimises the window, as a visitor who looks away does: MiniBrowser's
        // other tabs and windows leave the page visible, in a display with no
        // window manager; reveal() gives the window back its size, and the page is
        // visible again.
        async hide() {
            rect = await command('GET', `${path}/window/rect`);
            await command('POST', `${path}/window/minimize`, {});
        },
        async reveal() {
            if (rect) await command('POST', `${path}/window/rect`, { width: rect.width, height: rect.height });
            rect = null;
        },
        // Sizes the window so that the page's viewport is `width`×`height` (MiniBrowser's
        // toolbar takes some of the window's height); resolves to the viewport as the
        // page reads it once it has changed, or 5 s later.
        async setViewport({ width, height }) {
            const window = await command('GET', `${path}/window/rect`);
            const before = await viewport();
            await command('POST', `${path}/window/rect`, {
                width: width + window.width - before.width,
                height: height + window.height - before.height,
            });
            // The page reads its new size once the window has taken it: waited for in the page.
            await webkit
                .waitUntil((wanted) => innerWidth === wanted.width && innerHeight === wanted.height, 5000, {
                    width,
                    height,
                })
                .catch(() => {});
            return viewport();
        },
        // Sizes the window itself, toolbar and all; resolves to the page's viewport
        // once it has changed as much as the window (the toolbar keeps its height),
        // or 5 s later.
        async setWindowSize({ width, height }) {
            const window = await command('GET', `${path}/window/rect`);
            const before = await viewport();
            await command('POST', `${path}/window/rect`, { x: 0, y: 0, width, height });
            await webkit
                .waitUntil((wanted) => innerWidth === wanted.width && innerHeight === wanted.height, 5000, {
                    width: width - window.width + before.width,
                    height: height - window.height + before.height,
                })
                .catch(() => {});
            return viewport();
        },
        // Clicks the element that `selector` finds, in its middle, as a visitor's
        // pointer does: a gesture of the user's, which full screen needs.
        async click(selector) {
            const element = await command('POST', `${path}/element`, { using: 'css selector', value: selector });
            await command('POST', `${path}/element/${Object.values(element)[0]}/click`, {});
        },
        // Gives the element that `selector` finds the focus and types `key` there
        // (WebDriver's code for it: '\uE007' is Enter), from the keyboard.
        async press(selector, key) {
            const element = await command('POST', `${path}/element`, { using: 'css selector', value: selector });
            await command('POST', `${path}/element/${Object.values(element)[0]}/value`, { text: key });
        },
        // Presses `keys` one after another from the keyboard, each a key's name
        // (keyCodes) or a chord such as 'Shift+Tab', through WebDriver's actions:
        // MiniBrowser sends them where the window's focus is, in whatever frame,
        // wherever the commands go. Each key of a chord is released in turn.
        async pressKeys(keys) {
            const code = (name) => {
                if (!(name in keyCodes)) throw new Error(`no WebDriver code for the key ${name}`);
                return keyCodes[name];
            };
            const actions = keys.flatMap((key) => {
                const chord = key.split('+').map(code);
                return [
                    ...chord.map((value) => ({ type: 'keyDown', value })),
                    ...chord.reverse().map((value) => ({ type: 'keyUp', value })),
                ];
            });
            await command('POST', `${path}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
            await command('DELETE', `${path}/actions`);
        },
        // The page's viewport as a PNG. Drawn without compositing, MiniBrowser takes
        // it at its next paint, which a page at rest never makes: a pixel of the page's
        // corner, next to transparent, changes at each frame until it is taken.
        async screenshot() {
            if (composited) return Buffer.from(await command('GET', `${path}/screenshot`), 'base64');
            await command('POST', `${path}/execute/sync`, {
                script: `const pixel = document.createElement('div');
                    pixel.id = 'entrevers-check-repaint';
                    pixel.style.cssText = 'position: fixed; left: 0; top: 0; width: 1px; height: 1px; '
                        + 'pointer-events: none; background: rgb(0 0 0 / 1%);';
                    pixel.animate([{ opacity: 0.5 }, { opacity: 1 }], { duration: 100, iterations: Infinity });
                    document.documentElement.append(pixel);`,
                args: [],
            });
            try {
                return Buffer.from(await command('GET', `${path}/screenshot`), 'base64');
            } finally {
                await command('POST', `${path}/execute/sync`, {
                    script: "document.getElementById('entrevers-check-repaint')?.remove();",
                    args: [],
                });
            }
        },
        async close() {
            await command('DELETE', path).catch(() => {});
            stop();
        },
        send: (method, suffix, body) => command(method, `${path}${suffix}`, body),
        place: { window: null, frames: [] },
    };
    return webkit;
}

// Where a page's frames and windows are, for WebDriver, which sends each command
// to one browsing context: a place is { window, frames }, a window's handle (null
// for the one current) and the chain of <iframe> elements down from its top, each
// the reference that the document above it gave. Every view of a place goes
// there before each command, since another view may have gone elsewhere.
export async function goToPlace(webkit, { window = null, frames = [] }) {
    const { place } = webkit;
    const sameWindow = window === null || window === place.window;
    if (
        sameWindow
        && frames.length === place.frames.length
        && frames.every((frame, index) => frame === place.frames[index])
    )
        return;
    if (!sameWindow) await webkit.send('POST', '/window', { handle: window });
    else await webkit.send('POST', '/frame', { id: null });
    webkit.place = { window: window ?? place.window, frames: [] };
    for (const frame of frames) {
        await webkit.send('POST', '/frame', { id: frame });
        webkit.place.frames.push(frame);
    }
}

// A place to drive as a page: { evaluate(fn, arg), waitUntil(fn, milliseconds, ...args), click(selector) }.
// Commands through views take turns, each going to its place and running there
// before the next goes elsewhere, however many a check sends at once.
export function placeView(webkit, place) {
    const inTurn = (command) => {
        const turn = (webkit.turn ?? Promise.resolve()).then(async () => {
            await goToPlace(webkit, place);
            return command();
        });
        webkit.turn = turn.catch(() => {});
        return turn;
    };
    return {
        evaluate: (fn, arg) => inTurn(() => webkit.evaluate(fn, arg)),
        waitUntil: (fn, milliseconds, ...args) => inTurn(() => webkit.waitUntil(fn, milliseconds, ...args)),
        click: (selector) => inTurn(() => webkit.click(selector)),
    };
}

// Opens a new window, which MiniBrowser leaves visible beside the others (with
// no window manager, none hides another), and resolves to its handle; the
// commands still go where they went.
export async function openWindow(webkit) {
    webkit.place.window ??= await webkit.send('GET', '/window');
    return (await webkit.send('POST', '/window/new', { type: 'window' })).handle;
}

// Closes the window `handle`; the commands then go to the top of `next`'s.
export async function closeWindow(webkit, handle, next) {
    await goToPlace(webkit, { window: handle });
    await webkit.send('DELETE', '/window');
    await webkit.send('POST', '/window', { handle: next });
    webkit.place = { window: next, frames: [] };
}
