// ESLint over every script of the project (tools/lint eslint): each folder in the
// environment it runs in, and the page's against the browsers that play the show
// (package.json's `plays`, through tools/browsers.mjs).
import js from '@eslint/js';
import compat from 'eslint-plugin-compat';
import esX from 'eslint-plugin-es-x';
import globals from 'globals';
import { browserslistOptions, esLevel, queries } from './tools/browsers.mjs';

// The ECMAScript of the browsers that play and of those that run the page's scripts,
// from package.json's lists and MDN's data (tools/browsers.mjs): ES2021 and ES2017 today.
const plays = esLevel(queries('plays'));
const runs = esLevel(queries('runs'));

// What ECMAScript adds after the year of those that play, which they all have, but for
// the class syntax that esbuild rewrites for the bundles' older target; and what of
// the years before it one of them lacks, which es-x holds alone (a lookbehind in a
// regular expression, a literal or a string given to RegExp: Safari has it from 16.4).
const newerThanTheyPlay = {
    ...esX.configs[`flat/restrict-to-es${plays.year}`].rules,
    ...esX.configs['flat/no-new-in-esnext'].rules,
    ...Object.fromEntries(plays.rules.map((rule) => [rule, 'error'])),
    'es-x/no-class-instance-fields': 'off',
    'es-x/no-class-private-fields': 'off',
    'es-x/no-class-private-methods': 'off',
    'es-x/no-class-static-block': 'off',
    'es-x/no-class-static-fields': 'off',
    'es-x/no-private-in': 'off',
};
// Without types, es-x judges a method by its name alone where it is `aggressive`,
// as it must to see an array's .at(). But Iterator's helpers bear Array's names (map,
// reduce, some...) and ArrayBuffer's resize that of xterm.js's terminal: those are
// judged only where the object is known to be one. The oldest browsers' check
// removes them all the same (tests/page/check-trouble.mjs).
for (const rule of Object.keys(newerThanTheyPlay)) {
    if (/^es-x\/(no-iterator-prototype-|no-resizable-and-growable-arraybuffers$)/.test(rule)) {
        newerThanTheyPlay[rule] = ['error', { aggressive: false }];
    }
}

// Emscripten's JavaScript libraries see its runtime's names.
const emscriptenLibrary = {
    mergeInto: 'readonly',
    LibraryManager: 'readonly',
    Module: 'readonly',
    HEAPU8: 'readonly',
    HEAPU32: 'readonly',
};

export default [
    { ignores: ['build/', 'node_modules/'] },
    js.configs.recommended,
    {
        // The page's ES modules, bundled by esbuild for older browsers still (`runs`).
        files: ['web/**/*.js'],
        ignores: ['web/worker.js', 'web/pause.js', 'web/stdout.js'],
        languageOptions: {
            ecmaVersion: 'latest',
            sourceType: 'module',
            // The classic scripts that the pages load first: xterm.js's bundle and the program's.
            globals: { ...globals.browser, xterm: 'readonly', entreversProgram: 'readonly' },
        },
    },
    {
        // The worker, not bundled: a classic script of the bundles' syntax (that of
        // `runs`), in one function with Emscripten's glue, which defines createEntrevers.
        files: ['web/worker.js'],
        languageOptions: {
            ecmaVersion: runs.year,
            sourceType: 'script',
            globals: { ...globals.worker, createEntrevers: 'readonly' },
        },
    },
    {
        // Emscripten's JavaScript libraries of the program, compiled into that same function.
        files: ['web/pause.js', 'web/stdout.js'],
        languageOptions: {
            ecmaVersion: runs.year,
            sourceType: 'script',
            globals: { ...globals.worker, ...emscriptenLibrary },
        },
    },
    {
        // What the page and its worker call, against the browsers that play the show:
        // MDN's compatibility data (eslint-plugin-compat), and ECMAScript's additions
        // (eslint-plugin-es-x, which without types takes every `.at()` for an array's).
        files: ['web/**/*.js'],
        plugins: { compat, 'es-x': esX },
        settings: {
            // The plugin reads the list from package.json itself.
            browserslistOpts: { ...browserslistOptions, env: 'plays' },
            lintAllEsApis: true,
            'es-x': { aggressive: true },
        },
        rules: {
            'compat/compat': 'error',
            ...newerThanTheyPlay,
        },
    },
    {
        // Whether the browser can play at all, asked before anything else: against the
        // older browsers that run the page's scripts (`runs`), whose ECMAScript is older too.
        files: ['web/too-old.js'],
        settings: { browserslistOpts: { ...browserslistOptions, env: 'runs' } },
        rules: { ...esX.configs[`flat/restrict-to-es${runs.year}`].rules },
    },
    {
        // Node's scripts: the checks, the benchmark's, the tools and these configs.
        files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'tools/**/*.mjs', '*.mjs'],
        languageOptions: { ecmaVersion: 'latest', sourceType: 'module', globals: { ...globals.node } },
    },
    {
        // The checks that drive a browser hold the functions that they run in its
        // pages, which see the page's names and those that the checks put there.
        files: [
            'tests/page/check-*.mjs',
            'tests/page/unit/stage.test.mjs',
            'tests/support/*.mjs',
            'tests/release/check-picture.mjs',
            'bench/page.mjs',
        ],
        languageOptions: {
            globals: {
                ...globals.browser,
                show: 'readonly',
                axe: 'readonly',
                Reveal: 'readonly',
                narrationChanges: 'readonly',
            },
        },
    },
];
