// What the build and the documents take from a list of browsers (tools/browsers.mjs):
// a table of lists, each with the versions that its queries name, written out by hand.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import {
    asDesktopVersions,
    cssDocsDiffer,
    cssThatTheOldestLack,
    docsDiffer,
    emscriptenFlags,
    esbuildTarget,
    esLevel,
    inWords,
    proseDiffers,
    wasmOptFeatures,
    root,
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

// The ECMAScript that a list reads: the newest year whose syntax they all have, as
// MDN's pages date it, and the rules of what es-x holds alone that one of them lacks.
const lookbehind = 'es-x/no-regexp-lookbehind-assertions';
const esLists = [
    // Safari 15.2 lacks a lookbehind (16.4) and Firefox 79 `export * as` (80), but
    // they have all else up to ES2021's; Safari 15.2 lacks ES2022's class fields (16).
    ['the browsers that play: ES2021', plays, 2021, [lookbehind, 'es-x/no-export-ns-from']],
    // Object spread: Chrome 60, Firefox 55, Safari 11.1.
    ['the browsers that the bundles are built for: ES2017', runs, 2017, []],
    // Trailing commas in a function's parameters: Chrome 58, Firefox 52, Safari 10.
    ['the first of ES2017', ['chrome >= 58', 'firefox >= 52', 'safari >= 10.1'], 2017, []],
    ['a Chrome one version older', ['chrome >= 57', 'firefox >= 52', 'safari >= 10.1'], 2016, []],
    // Arrow functions: Firefox 22.
    ['a browser before ES2015', ['firefox >= 21'], 5, []],
];

for (const [name, list, year, rules] of esLists) {
    test(`the ECMAScript of a list: ${name}`, () => {
        const level = esLevel(list);
        assert.equal(level.year, year);
        assert.deepEqual(level.rules.sort(), rules.sort());
    });
}

// wasm-opt's switches: the proposals that every browser of a list runs, as MDN's pages
// date them: sign extension and mutable globals in Chrome 69, bulk memory and
// non-trapping conversions in 75, multiple values in 86.
const wasmLists = [
    [
        'the browsers that play',
        plays,
        [
            '--enable-sign-ext',
            '--enable-bulk-memory',
            '--enable-nontrapping-float-to-int',
            '--enable-mutable-globals',
            '--enable-multivalue',
        ],
    ],
    ['Chrome 74', ['chrome >= 74'], ['--enable-sign-ext', '--enable-mutable-globals']],
    [
        'Chrome 75',
        ['chrome >= 75'],
        ['--enable-sign-ext', '--enable-bulk-memory', '--enable-nontrapping-float-to-int', '--enable-mutable-globals'],
    ],
    ['Chrome 68, before any', ['chrome >= 68'], []],
];

for (const [name, list, proposals] of wasmLists) {
    test(`the WebAssembly that a list runs: ${name}`, () => {
        assert.deepEqual(wasmOptFeatures(list), ['--mvp-features', ...proposals]);
    });
}

// ESLint's configs take those years from package.json's lists: a year written by hand fails here.
test("ESLint's configs: the page's sources as those that play read them, the unbundled scripts and the bundles as those that run them", async () => {
    const { ESLint } = await import(join(root, 'node_modules/eslint/lib/api.js'));
    const on = (config, rule) => [config.rules[rule] ?? 0].flat()[0] === 2;
    const sources = new ESLint({ cwd: root });
    const page = await sources.calculateConfigForFile(join(root, 'web/page.js'));
    const worker = await sources.calculateConfigForFile(join(root, 'web/worker.js'));
    const bundles = await new ESLint({
        cwd: root,
        overrideConfigFile: join(root, 'tests/page/bundles.eslint.config.mjs'),
    }).calculateConfigForFile(join(root, 'page.js'));
    assert.deepEqual(
        {
            "ES2021's ??=": on(page, 'es-x/no-logical-assignment-operators'),
            "ES2022's at()": on(page, 'es-x/no-array-prototype-at'),
            "ES2022's Object.hasOwn": on(page, 'es-x/no-object-hasown'),
            'a lookbehind': on(page, lookbehind),
            "the worker's syntax": worker.languageOptions.ecmaVersion,
            "the bundles' syntax": bundles.languageOptions.ecmaVersion,
            "the bundles' named groups (ES2018)": on(bundles, 'es-x/no-regexp-named-capture-groups'),
            "the bundles' d flag (ES2022)": on(bundles, 'es-x/no-regexp-d-flag'),
            "the bundles' lookbehind": on(bundles, lookbehind),
        },
        {
            "ES2021's ??=": false,
            "ES2022's at()": true,
            "ES2022's Object.hasOwn": true,
            'a lookbehind': true,
            "the worker's syntax": 2017,
            "the bundles' syntax": 2017,
            "the bundles' named groups (ES2018)": false,
            "the bundles' d flag (ES2022)": true,
            "the bundles' lookbehind": true,
        },
    );
});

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

// docs/web.md's prose on browsers: the years of the lists, where a lone rule starts,
// and the versions of the packages it names; another section is not read.
const prose = (years, safari, compat) =>
    [
        '# The page',
        '',
        '## Browsers',
        '',
        `ESLint refuses what ECMAScript added after ${years[0]}, and a lookbehind`,
        `(Safari ${safari}); the worker is read as ${years[1]}, with \`eslint-plugin-compat\` ${compat}.`,
        '',
        '## Building it',
        '',
        'Emscripten writes ES2015, and `eslint-plugin-compat` 1.0.0 was older.',
    ].join('\n');
const levels = {
    plays: {
        year: 2021,
        rules: [lookbehind],
        lacking: {
            'javascript.regular_expressions.lookbehind_assertion': ['safari 15.2 (16.4)', 'safari_ios 15.2 (16.4)'],
        },
    },
    runs: { year: 2017, rules: [], lacking: {} },
};
const installed = { 'eslint-plugin-compat': '7.0.1' };
const proses = [
    ['as the lists and the packages have it', prose(['ES2021', 'ES2017'], '16.4', '7.0.1'), 0],
    ["a year of plays' written by hand", prose(['ES2022', 'ES2017'], '16.4', '7.0.1'), 2],
    ["runs' year left out", prose(['ES2021', 'ES5'], '16.4', '7.0.1'), 1],
    ['another first version for the lookbehind', prose(['ES2021', 'ES2017'], '16.3', '7.0.1'), 1],
    ['another version of a package', prose(['ES2021', 'ES2017'], '16.4', '7.0.2'), 1],
];

for (const [name, markdown, failing] of proses) {
    test(`the documents' prose on browsers: ${name}`, () => {
        const failures = proseDiffers(markdown, levels, installed);
        assert.equal(failures.length, failing, failures.join('\n'));
    });
}
