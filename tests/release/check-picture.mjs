// The README's picture as a reader sees it: played in Chromium, its frames show a
// green bar, red errors and blue lines, bold where the show is bold, on a dark
// background. Its text alone cannot tell: a palette may draw bold green as grey.
//   node check-picture.mjs PICTURE.svg SCREENSHOT.png EXPECTED_SHOW_PROGRAM
// Its final frame must hold the lines of the hand-written final screen that
// EXPECTED_SHOW_PROGRAM prints, each in its hue and weight.
import { pathToFileURL } from 'node:url';
import { countColours, fail, failAfter, launchChromium } from '../support/browser.mjs';
import { colourHues, loadExpected } from '../support/expected-show.mjs';
import { expect, finish } from '../support/report.mjs';

const [picture, screenshotPath, expectedProgram] = process.argv.slice(2);
if (!picture || !screenshotPath || !expectedProgram) {
    fail('usage: check-picture.mjs PICTURE.svg SCREENSHOT.png EXPECTED_SHOW_PROGRAM');
}
failAfter(240);
const finalScreen = loadExpected(expectedProgram)
    .finalScreen.filter((line) => line.text !== '')
    .map((line) => [line.text.trimEnd(), colourHues[line.colour], line.bold]);

const browser = await launchChromium();

try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 500 });
    await page.goto(pathToFileURL(picture).href);

    // The picture is one CSS animation that rolls a strip of frames past its
    // screen; `showFrame` seeks it to the first frame that holds `text` whole.
    const found = await page.evaluate(() => {
        const animations = document.getAnimations();
        for (const animation of animations) animation.pause();
        return animations.length;
    });
    if (found === 0) fail(`${picture} is not animated`);

    async function showFrame(text, last = false) {
        return page.evaluate(
            (wanted, wantLast) => {
                const animation = document.getAnimations()[0];
                const { duration } = animation.effect.getComputedTiming();
                const steps = animation.effect.getKeyframes().map((keyframe) => ({
                    start: keyframe.offset * duration,
                    shift: -Number(/translateY\((-?[\d.]+)px\)/.exec(keyframe.transform)[1]),
                }));
                const frameHeight = steps[1].shift - steps[0].shift;
                const frames = [...document.querySelectorAll('#screen_view > g')];
                const holds = (frame) =>
                    [...frame.querySelectorAll('use')].some((use) =>
                        document.querySelector(use.getAttribute('xlink:href'))?.textContent.includes(wanted),
                    );
                const frame = wantLast ? frames.reverse().find(holds) : frames.find(holds);
                if (!frame) return null;
                const top =
                    Math.floor(Number(frame.querySelector('use').getAttribute('y')) / frameHeight) * frameHeight;
                const step = steps.findIndex((candidate) => candidate.shift === top);
                if (step < 0) return null;
                const end = step + 1 < steps.length ? steps[step + 1].start : duration;
                animation.currentTime = (steps[step].start + end) / 2;
                return { step, of: steps.length };
            },
            text,
            last,
        );
    }

    // Where a line of the shown frame is on the page, and whether it is drawn bold.
    async function lineOnScreen(text) {
        return page.evaluate((wanted) => {
            // The screen's box spans the whole strip of frames; the window frame is what shows.
            const screen = document.querySelector('#terminalui').getBoundingClientRect();
            for (const use of document.querySelectorAll('#screen_view use')) {
                const drawn = document.querySelector(use.getAttribute('xlink:href'));
                if (!drawn?.textContent.includes(wanted)) continue;
                const box = use.getBoundingClientRect();
                if (box.top < screen.top - 1 || box.bottom > screen.bottom + 1 || box.width === 0) continue;
                const text = [...drawn.querySelectorAll('text')].find((part) => part.textContent.includes(wanted));
                if (!text) continue;
                const weight = getComputedStyle(text).fontWeight;
                return {
                    clip: { x: box.left, y: box.top, width: box.width, height: box.height },
                    bold: weight === 'bold' || Number(weight) >= 700,
                };
            }
            return null;
        }, text);
    }

    async function expectLine(text, hue, bold) {
        const line = await lineOnScreen(text);
        if (!line) {
            expect(false, `the frame shows "${text}"`);
            return;
        }
        const counts = await countColours(browser, await page.screenshot({ clip: line.clip }));
        const share = counts.ink > 0 ? counts[hue] / counts.ink : 0;
        expect(
            counts.ink > 40 && share >= 0.6,
            `"${text}" is drawn ${hue} (${Math.round(share * 100)} % of ${counts.ink} lit pixels; `
                + `red ${counts.red}, green ${counts.green}, blue ${counts.blue}, grey ${counts.grey})`,
        );
        expect(line.bold === bold, `"${text}" is ${bold ? '' : 'not '}bold`);
    }

    const climbing = await showFrame(']  50%');
    expect(climbing !== null, 'a frame shows the bar at 50 %');
    if (climbing) await expectLine(']  50%', 'green', true);

    const ending = await showFrame("Transport du sujet vers l'entrevers", true);
    expect(ending !== null, 'a frame shows the end of the story');
    if (ending) {
        for (const [text, hue, bold] of finalScreen) await expectLine(text, hue, bold);
        const whole = await page.evaluate(() => {
            const box = document.querySelector('#terminalui').getBoundingClientRect();
            return { x: box.left, y: box.top, width: box.width, height: box.height };
        });
        const png = await page.screenshot({ clip: whole, path: screenshotPath });
        const counts = await countColours(browser, png);
        expect(
            counts.ink / counts.pixels < 0.2,
            `the background is dark (${Math.round((100 * counts.ink) / counts.pixels)} % of the picture is lit)`,
        );
        console.log(`the final frame is in ${screenshotPath}`);
    }
} finally {
    await browser.close();
}
finish();
