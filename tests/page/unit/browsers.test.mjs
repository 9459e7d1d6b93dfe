// What the build and the documents take from a list of browsers (tools/browsers.mjs):
// a table of lists, each with the versions that its queries name, written out by hand.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
    asDesktopVersions,
    cssDocsDiffer,
    cssThatTheOldestLack,
    docsDiffer,
    emscriptenFlags,
    esbuildTarget,
    inWords,
} from '../../../tools/browsers.mjs';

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

// caniuse's data has only the newest Chrome for Android: Stylelint is given it as the desktop's.
test("Stylelint's browsers: Chrome for Android as the desktop Chrome of its version", () => {
    const versions = asDesktopVersions(['chrome >= 100', 'and_chr >= 90', 'firefox >= 115']);
    assert.deepEqual(
        ['chrome 90', 'chrome 99', 'chrome 100', 'firefox 115'].filter((entry) => !versions.includes(entry)),
        [],
    );
    assert.deepEqual(
        versions.filter((entry) => /^(and_chr|chrome 89|firefox 114)/.test(entry)),
        [],
    );
});

const table = (playsWords, runsWords) =>
    [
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
        assert.deepEqual(
            differing.map((env) => failures.some((failure) => failure.includes(`\`${env}\``))),
            differing.map(() => true),
        );
        assert.equal(failures.length, differing.length, failures.join('\n'));
    });
}

// The browsers that play, by MDN's names, and what the page's CSS uses that one of
// them lacks, each with the first versions that MDN's pages give.
const oldest = { chrome: '86', edge: '86', chrome_android: '89', firefox: '79', safari: '15.2', safari_ios: '15.2' };
const stylesheets = [
    ['colours and a flex box', 'a { color: red; display: flex; gap: 1rem }', []],
    ['aspect-ratio (Chrome 88, Firefox 89)', '#t:empty { width: 738px; aspect-ratio: 738 / 448 }', ['aspect-ratio']],
    ['text-wrap (Chrome 114, Firefox 121, Safari 17.4)', 'p { text-wrap: balance }', ['text-wrap']],
    ['inset (Chrome 87)', 'a { position: absolute; inset: 0 }', ['inset']],
    ["overflow's clip (Chrome 90, Firefox 81, Safari 16)", 'a { overflow: clip }', ['overflow: clip']],
    ['max-content (Firefox 66, Safari 11)', 'p { max-width: max-content }', []],
    [':has() (Chrome 105, Firefox 121, Safari 15.4)', 'a:has(b) { color: red }', [':has']],
    [':fullscreen (Safari 16.4, prefixed before)', '#stage:fullscreen { display: flex }', [':fullscreen']],
    [
        '@container (Chrome 105, Firefox 110, Safari 16)',
        '@container (min-width: 1px) { a { color: red } }',
        ['@container'],
    ],
    // Each at-rule, selector and declaration judged, after one that every one of them has.
    [
        '@media, then @starting-style (Chrome 117, Firefox 129, Safari 17.5)',
        '@media (max-width: 30rem) { a { color: red } } @starting-style { a { opacity: 0 } }',
        ['@starting-style'],
    ],
    [
        '@media twice, then @property (Firefox 128, Safari 16.4)',
        '@media (max-width: 1px) { a { color: red } } @media (min-width: 2px) { b { color: red } }'
            + ' @property --x { syntax: "<length>"; inherits: false; initial-value: 0px }',
        ['@property'],
    ],
    [
        'color-mix() (Chrome 111, Firefox 113, Safari 16.2)',
        'a { color: red; background: color-mix(in srgb, red, blue) }',
        ['color-mix()'],
    ],
    [
        'older value functions: calc(), rgb(), var(), inset()',
        'a { width: calc(1px + 1em); color: rgb(0 0 0); --c: red; background: var(--c); clip-path: inset(50%) }',
        [],
    ],
    [
        'a media feature that they have (prefers-reduced-motion, Chrome 74)',
        '@media (prefers-reduced-motion: reduce) { a { color: red } }',
        [],
    ],
    [
        "media queries' range syntax (Chrome 104, Safari 16.4)",
        '@media (width >= 30rem) { a { color: red } }',
        ['@media (range)'],
    ],
    ['nesting (Chrome 120, Firefox 117, Safari 17.2)', 'a { color: red; & b { color: blue } }', ['&']],
];

for (const [name, css, lacking] of stylesheets) {
    test(`CSS that one of them lacks: ${name}`, () => {
        assert.deepEqual(Object.keys(cssThatTheOldestLack(css, oldest)).sort(), lacking);
    });
}

// A part that a later version replaced is there in part, not lacking: outline, which
// follows border-radius from Chrome and Edge 94, Firefox 88 and Safari 16.4 only.
test('CSS that one of them has in part: outline, before it followed border-radius', () => {
    assert.deepEqual(cssThatTheOldestLack('a:focus { outline: 2px solid }', oldest), {
        outline: [
            'chrome 86 in part',
            'edge 86 in part',
            'chrome_android 89 in part',
            'firefox 79 in part',
            'safari 15.2 in part',
            'safari_ios 15.2 in part',
        ],
    });
});

const cssTable = (...names) =>
    [
        '| CSS | from | what it costs there |',
        '|---|---|---|',
        ...names.map((name) => `| \`${name}\` | then | this |`),
    ].join('\n');
const accepted = [{ feature: 'fullscreen', uses: [':fullscreen'], costs: 'nothing' }];
const page = { 'page.css': '#t:empty { aspect-ratio: 1 } #stage:fullscreen { display: flex }' };
const tables = [
    ['each in the table or accepted', cssTable('aspect-ratio'), 0],
    ['one in neither', cssTable(), 1],
    ['a row for what the page does not use', cssTable('aspect-ratio', 'text-wrap'), 1],
    ['a row for what they all have', cssTable('aspect-ratio', 'color'), 1],
];

for (const [name, markdown, failing] of tables) {
    test(`the documents' table of CSS features: ${name}`, () => {
        const failures = cssDocsDiffer(markdown, page, accepted, oldest);
        assert.equal(failures.length, failing, failures.join('\n'));
    });
}
