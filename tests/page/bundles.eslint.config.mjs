// The page's built scripts (xterm.js, entrevers.js, page.js), as ESLint reads them in
// the web build's check (check-web-build.sh): classic scripts of the syntax of the
// oldest browsers that they are built for (package.json's `runs`: ES2017), which run
// them far enough to say why they cannot play; and each regular expression that they
// build from a string, as the browsers that play the show compile it (`plays`): no
// syntax newer than their year's (ES2021), nor what of the years before it one of
// them lacks (a lookbehind, which Safari has from 16.4 only). Both years come from
// package.json's lists and MDN's data (tools/browsers.mjs). esbuild turns a literal
// that its target lacks into such a call. What the scripts say of ESLint in their
// comments is not heeded.
import esX from 'eslint-plugin-es-x';
import { esLevel, queries } from '../../tools/browsers.mjs';

const plays = esLevel(queries('plays'));
const runs = esLevel(queries('runs'));
const newerRegExps = Object.fromEntries(
    [
        ...Object.keys(esX.configs[`flat/restrict-to-es${plays.year}`].rules),
        ...Object.keys(esX.configs['flat/no-new-in-esnext'].rules),
        ...plays.rules,
    ]
        .filter((rule) => rule.includes('regexp'))
        .map((rule) => [rule, 'error']),
);

export default [
    {
        files: ['**/*.js'],
        languageOptions: { ecmaVersion: runs.year, sourceType: 'script' },
        linterOptions: { noInlineConfig: true, reportUnusedDisableDirectives: 'off' },
        plugins: { 'es-x': esX },
        rules: {
            'no-invalid-regexp': 'error',
            ...newerRegExps,
        },
    },
];
