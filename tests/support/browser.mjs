// Debian's Chromium and Firefox, headless (Chromium, where asked, drawn on a
// display of its own), driven through puppeteer-core; a missing browser or
// module fails the test and names what to install.
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

export function fail(message) {
    console.log(`FAILED: ${message}`);
    process.exit(1);
}

// Fails the check, saying so, if it is still running `seconds` after it began:
// a page or browser that hangs must not wait for CTest's own timeout. A check that
// takes longer than most sets its own limit after the common one: the last one set counts.
let givingUp = null;
export function failAfter(seconds) {
    clearTimeout(givingUp);
    const left = seconds * 1000 - performance.now();
    givingUp = setTimeout(() => fail(`still running after ${seconds} s: given up`), left).unref();
}

// The hue of an sRGB colour as the checks name it: 'grey' when it is hardly
// coloured, else 'red', 'green', 'blue' or 'another hue (DEGREES)'.
export function hueName([r, g, b]) {
    const max = Math.max(r, g, b);
    const min = Math.min(r, g, b);
    if (max - min < 0.35 * max) return 'grey';
    let hue;
    if (max === r) hue = (60 * ((g - b) / (max - min)) + 360) % 360;
    else if (max === g) hue = 60 * ((b - r) / (max - min)) + 120;
    else hue = 60 * ((r - g) / (max - min)) + 240;
    if (hue < 20 || hue >= 340) return 'red';
    if (hue >= 90 && hue < 160) return 'green';
    if (hue >= 205 && hue < 255) return 'blue';
    return `another hue (${Math.round(hue)})`;
}

export function findOnPath(program) {
    for (const directory of (process.env.PATH ?? '/usr/bin:/bin').split(delimiter)) {
        const candidate = join(directory, program);
        try {
            accessSync(candidate, constants.X_OK);
            return candidate;
        } catch {
            // not in this directory
        }
    }
    return null;
}

// A fresh browser with a profile of its own and no background traffic. The
// sandbox is turned off only for root, under which Chromium refuses to start.
async function importPuppeteer() {
    try {
        return (await import('puppeteer-core')).default;
    } catch {
        return fail('puppeteer-core is missing: npm ci');
    }
}

// Puppeteer turns off the throttling of hidden tabs that every visitor's Chromium
// has; `{ throttled: true }` keeps it on. `{ defaultViewport: null }` lays pages
// out at the window's size, as a screen in full screen needs.
const throttlingSwitches = [
    '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows',
    '--disable-renderer-backgrounding',
];

// Openbox on `display` (startDisplay's), as a screen's own session has a window
// manager, which grants a window full screen when it asks (with none, Chromium's
// --kiosk kept its window at 1050×700 on a 1280×720 display); resolves to its
// process once it has started, told by its own --startup command.
function startWindowManager({ display }) {
    const openbox = findOnPath('openbox');
    if (!openbox) fail('openbox is missing: apt-get install openbox');
    return new Promise((resolve, reject) => {
        const manager = spawn(openbox, ['--startup', 'echo started'], {
            env: { ...process.env, DISPLAY: display },
            stdio: ['ignore', 'pipe', 'ignore'],
        });
        let written = '';
        manager.stdout.on('data', (data) => {
            written += data;
            if (written.includes('started')) resolve(manager);
        });
        manager.on('exit', (code) => reject(new Error(`openbox ended (${code}) before it had started`)));
    });
}

// With `screen` ({ width, height }), Chromium is not headless but drawn in an
// Xvfb display of that size of its own, as a screen's own browser is (its
// `--kiosk` is honoured there, not headless), under a window manager; both end
// with the browser.
export async function launchChromium(extraArguments = [], { throttled = false, defaultViewport, screen } = {}) {
    const puppeteer = await importPuppeteer();
    const executablePath = findOnPath('chromium');
    if (!executablePath) fail('chromium is missing: apt-get install chromium');
    console.log(`browser: ${executablePath}`);
    let display = null;
    if (screen) {
        const xvfb = findOnPath('Xvfb');
        if (!xvfb) fail('Xvfb is missing: apt-get install xvfb');
        // Imported here: webkit.mjs imports this module.
        const { startDisplay } = await import('./webkit.mjs');
        display = await startDisplay(xvfb, screen);
        console.log(`display: ${display.display}, ${screen.width}×${screen.height}`);
        const displayServer = display.server;
        // A check that fails and exits at once (fail(), failAfter()) leaves no display or window manager behind.
        process.once('exit', () => {
            display.windowManager?.kill();
            displayServer.kill();
        });
        display.windowManager = await startWindowManager(display);
    }
    const args = [
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--font-render-hinting=none',
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer
        .launch({
            executablePath,
            headless: !display,
            args: [...args, ...extraArguments],
            // Headful, no bar saying that software drives it, as a screen's own browser has none.
            ignoreDefaultArgs: [...(throttled ? throttlingSwitches : []), ...(display ? ['--enable-automation'] : [])],
            defaultViewport,
            ...(display ? { env: { ...process.env, DISPLAY: display.display } } : {}),
        })
        .catch((error) => {
            display?.windowManager.kill();
            display?.server.kill();
            throw error;
        });
    if (display) {
        browser.on('disconnected', () => {
            display.windowManager.kill();
            display.server.kill();
        });
    }
    return browser;
}

// Debian's Firefox ESR over WebDriver BiDi, with a fresh profile of puppeteer's making.
export async function launchFirefox() {
    const puppeteer = await importPuppeteer();
    const executablePath = findOnPath('firefox-esr') ?? findOnPath('firefox');
    if (!executablePath) fail('firefox-esr is missing: apt-get install firefox-esr');
    console.log(`browser: ${executablePath}`);
    return puppeteer.launch({ browser: 'firefox', executablePath, headless: true });
}

// Sorts the pixels of a PNG screenshot by hue, decoded in a page of its own:
// { pixels, ink, red, green, blue, grey }, where ink is every pixel clearly
// brighter than a dark background.
export async function countColours(browser, png) {
    const page = await browser.newPage();
    let rgba;
    try {
        rgba = Buffer.from(
            await page.evaluate(async (base64) => {
                const image = new Image();
                image.src = `data:image/png;base64,${base64}`;
                await image.decode();
                const canvas = document.createElement('canvas');
                canvas.width = image.width;
                canvas.height = image.height;
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const { data } = context.getImageData(0, 0, image.width, image.height);
                let binary = '';
                for (let index = 0; index < data.length; index += 0x8000) {
                    binary += String.fromCharCode(...data.subarray(index, index + 0x8000));
                }
                return btoa(binary);
            }, Buffer.from(png).toString('base64')),
            'base64',
        );
    } finally {
        await page.close();
    }
    const counts = { pixels: rgba.length / 4, ink: 0, red: 0, green: 0, blue: 0, grey: 0 };
    for (let index = 0; index < rgba.length; index += 4) {
        const pixel = [rgba[index], rgba[index + 1], rgba[index + 2]];
        if (Math.max(...pixel) < 90) continue;
        counts.ink += 1;
        const hue = hueName(pixel);
        if (hue in counts) counts[hue] += 1;
    }
    return counts;
}
