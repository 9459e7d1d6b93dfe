// How the web build's check reads the built scripts (tests/page/bundles.eslint.config.mjs):
// a table of scripts, each with what the oldest browsers that it is built for, and
// those that play the show, make of it (ECMAScript's editions; Safari's lookbehind, 16.4).
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const config = join(dirname(fileURLToPath(import.meta.url)), '..', 'bundles.eslint.config.mjs');
const { ESLint } = await import('eslint').catch(() => {
    console.log('FAILED: eslint is missing: npm ci');
    process.exit(1);
});
const eslint = new ESLint({ cwd: dirname(config), overrideConfigFile: config });

const cases = [
    // Syntax: ES2017's, in a classic script.
    ['an async function (ES2017)', 'async function f() { await g(); }', true],
    ['a trailing comma in a call (ES2017)', 'f(1, 2,);', true],
    ['optional chaining (ES2020)', 'var a = b?.c;', false],
    ['nullish coalescing (ES2020)', 'var a = b ?? c;', false],
    ['an object spread (ES2018)', 'var a = { ...b };', false],
    ['an asynchronous iteration (ES2018)', 'async function f() { for await (const x of y) g(x); }', false],
    ['an optional catch binding (ES2019)', 'try { f(); } catch { g(); }', false],
    ['a BigInt (ES2020)', 'var a = 1n;', false],
    ['an import, in a classic script', "import a from 'a';", false],
    ['a lookbehind in a literal, which ES2017 lacks', 'var a = /(?<=x)y/;', false],
    // Regular expressions built from strings, as those that play compile them.
    ['an escaped slash', 'new RegExp("a\\\\/b");', true],
    ['a lookbehind', 'new RegExp("(?<=x)y");', false],
    ['a negative lookbehind, with flags', 'RegExp("(?<!x)y", "g");', false],
    ['a lookbehind after an escaped backslash', 'new RegExp("\\\\\\\\(?<=x)");', false],
    ['an escaped parenthesis, no lookbehind', 'new RegExp("\\\\(?<=x\\\\)");', true],
    ['a lookbehind in a template', 'new RegExp(`(?<=x)y`);', false],
    ['a named group and its reference (ES2018)', 'new RegExp("(?<word>a)\\\\k<word>");', true],
    ['a Unicode property escape (ES2018)', 'new RegExp("\\\\p{L}", "u");', true],
    ['the s flag (ES2018)', 'new RegExp("a.b", "s");', true],
    ['the d flag (ES2022)', 'new RegExp("a", "d");', false],
    ['the v flag (ES2024)', 'new RegExp("[\\\\p{L}--a]", "v");', false],
    ['a modifier (ES2025)', 'new RegExp("(?i:a)b");', false],
    ['a pattern that no edition compiles', 'new RegExp("(a");', false],
    ['a lookbehind where the script turns ESLint off', '/* eslint-disable */ new RegExp("(?<=x)y");', false],
];

for (const [name, source, accepted] of cases) {
    test(`${name}: ${accepted ? 'accepted' : 'refused'}`, async () => {
        const [result] = await eslint.lintText(source, { filePath: join(dirname(config), 'page.js') });
        const errors = result.messages.filter((message) => message.severity === 2);
        assert.equal(
            errors.length === 0,
            accepted,
            `${source}: ${errors.map((error) => error.message).join('; ') || 'no error'}`,
        );
    });
}
