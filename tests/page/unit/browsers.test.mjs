// What the build and the documents take from a list of browsers (tools/browsers.mjs):
// a table of lists, each with the versions that its queries name, written out by hand.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { docsDiffer, emscriptenFlags, esbuildTarget, inWords } from '../../../tools/browsers.mjs';

const plays = ['chrome >= 86', 'edge >= 86', 'and_chr >= 88', 'firefox >= 79', 'safari >= 15.2', 'ios_saf >= 15.2'];
const runs = ['chrome >= 58', 'edge >= 79', 'firefox >= 53', 'safari >= 11', 'ios_saf >= 11'];

const cases = [
    {
        name: 'the browsers that play the show',
        list: plays,
        esbuild: ['chrome86', 'edge86', 'firefox79', 'ios15.2', 'safari15.2'],
        emscripten: ['-sMIN_CHROME_VERSION=86', '-sMIN_FIREFOX_VERSION=79', '-sMIN_SAFARI_VERSION=150200'],
        words: 'Chrome 86, Edge 86, Chrome for Android 88, Firefox 79, Safari 15.2, Safari on iOS 15.2',
    },
    {
        // caniuse counts iOS 11.0 to 11.2 as one version, "11.0-11.2".
        name: 'the browsers that the bundles are built for',
        list: runs,
        esbuild: ['chrome58', 'edge79', 'firefox53', 'ios11', 'safari11'],
        emscripten: ['-sMIN_CHROME_VERSION=58', '-sMIN_FIREFOX_VERSION=53', '-sMIN_SAFARI_VERSION=110000'],
        words: 'Chrome 58, Edge 79, Firefox 53, Safari 11, Safari on iOS 11',
    },
    {
        // Emscripten has one Chrome and one Safari: the oldest of Chromium's browsers, of macOS's and iOS's.
        name: 'a Chrome for Android and an iOS older than the desktops',
        list: ['chrome >= 100', 'and_chr >= 90', 'firefox >= 115', 'safari >= 16.4', 'ios_saf >= 15.4'],
        esbuild: ['chrome90', 'firefox115', 'ios15.4', 'safari16.4'],
        emscripten: ['-sMIN_CHROME_VERSION=90', '-sMIN_FIREFOX_VERSION=115', '-sMIN_SAFARI_VERSION=150400'],
        words: 'Chrome 100, Chrome for Android 90, Firefox 115, Safari 16.4, Safari on iOS 15.4',
    },
];

for (const { name, list, esbuild, emscripten, words } of cases) {
    test(`${name}: esbuild's target, Emscripten's versions and the documents' words`, async () => {
        assert.deepEqual((await esbuildTarget(list)).split(',').sort(), esbuild);
        assert.deepEqual(emscriptenFlags(list), emscripten);
        assert.equal(inWords(list), words);
    });
}

const table = (playsWords, runsWords) => [
    '| list | browsers, from | what for |',
    '|---|---|---|',
    `| \`plays\` | ${playsWords} | they play the show |`,
    `| \`runs\` | ${runsWords} | they run the page's scripts |`,
].join('\n');
const lists = { plays, runs };
const playsWords = cases[0].words;
const runsWords = cases[1].words;

const documents = [
    ['the table as the lists have it', table(playsWords, runsWords), []],
    ['one version changed in the table', table(playsWords.replace('Firefox 79', 'Firefox 78'), runsWords), ['plays']],
    ['a browser left out of the table', table(playsWords, runsWords.replace(', Edge 79', '')), ['runs']],
    ['no table', 'The show plays in Chrome 86.', ['plays', 'runs']],
];

for (const [name, markdown, differing] of documents) {
    test(`the documents' check: ${name}`, () => {
        const failures = docsDiffer(markdown, lists);
        assert.deepEqual(differing.map((env) => failures.some((failure) => failure.includes(`\`${env}\``))),
            differing.map(() => true));
        assert.equal(failures.length, differing.length, failures.join('\n'));
    });
}
