// The page's built scripts (xterm.js, entrevers.js, page.js), as ESLint reads them in
// the web build's check (check-web-build.sh): classic scripts of ES2017's syntax,
// which the oldest browsers that they are built for run (package.json's `runs`), far
// enough to say why they cannot play; and each regular expression that they build
// from a string, as the browsers that play the show compile it (`plays`): no syntax
// newer than ES2021's, nor a lookbehind, which Safari has from 16.4 only. esbuild turns
// a literal that its target lacks into such a call. What the scripts say of ESLint
// in their comments is not heeded.
import esX from 'eslint-plugin-es-x';

const newerRegExps = Object.fromEntries(
    [esX.configs['flat/restrict-to-es2021'], esX.configs['flat/no-new-in-esnext']]
        .flatMap((config) => Object.keys(config.rules))
        .filter((rule) => rule.includes('regexp'))
        .map((rule) => [rule, 'error']),
);

export default [
    {
        files: ['**/*.js'],
        languageOptions: { ecmaVersion: 2017, sourceType: 'script' },
        linterOptions: { noInlineConfig: true, reportUnusedDisableDirectives: 'off' },
        plugins: { 'es-x': esX },
        rules: {
            'no-invalid-regexp': 'error',
            ...newerRegExps,
            'es-x/no-regexp-lookbehind-assertions': 'error',
        },
    },
];
