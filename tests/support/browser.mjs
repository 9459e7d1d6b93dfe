// Debian's Chromium and Firefox, headless, driven through puppeteer-core; a
// missing browser or module fails the test and names what to install.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

export function fail(message) {
    console.log(`FAILED: ${message}`);
    process.exit(1);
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

export async function launchChromium(extraArguments = []) {
    const puppeteer = await importPuppeteer();
    const executablePath = process.env.CHROMIUM ?? findOnPath('chromium');
    if (!executablePath) fail('chromium is missing: apt-get install chromium');
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--font-render-hinting=none'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath, headless: true, args: [...args, ...extraArguments] });
}

// Debian's Firefox ESR over WebDriver BiDi, with a fresh profile of puppeteer's making.
export async function launchFirefox() {
    const puppeteer = await importPuppeteer();
    const executablePath = process.env.FIREFOX ?? findOnPath('firefox-esr') ?? findOnPath('firefox');
    if (!executablePath) fail('firefox-esr is missing: apt-get install firefox-esr');
    return puppeteer.launch({ browser: 'firefox', executablePath, headless: true });
}

// Sorts the pixels of a PNG screenshot by hue, decoded in a page of its own:
// { pixels, ink, red, green, blue, grey }, where ink is every pixel clearly
// brighter than a dark background.
export async function countColours(browser, png) {
    const page = await browser.newPage();
    try {
        return await page.evaluate(async (base64) => {
            const image = new Image();
            image.src = `data:image/png;base64,${base64}`;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const data = context.getImageData(0, 0, image.width, image.height).data;
            const counts = { pixels: image.width * image.height, ink: 0, red: 0, green: 0, blue: 0, grey: 0 };
            for (let index = 0; index < data.length; index += 4) {
                const [r, g, b] = [data[index], data[index + 1], data[index + 2]];
                const max = Math.max(r, g, b);
                const min = Math.min(r, g, b);
                if (max < 90) continue;
                counts.ink += 1;
                if ((max - min) / max < 0.35) {
                    counts.grey += 1;
                    continue;
                }
                let hue;
                if (max === r) hue = (60 * ((g - b) / (max - min)) + 360) % 360;
                else if (max === g) hue = 60 * ((b - r) / (max - min)) + 120;
                else hue = 60 * ((r - g) / (max - min)) + 240;
                if (hue < 20 || hue >= 340) counts.red += 1;
                else if (hue >= 90 && hue < 160) counts.green += 1;
                else if (hue >= 205 && hue < 255) counts.blue += 1;
            }
            return counts;
        }, Buffer.from(png).toString('base64'));
    } finally {
        await page.close();
    }
}
