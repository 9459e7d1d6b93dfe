// The Node.js that package.json's engines ask for (tools/node-engines.mjs): a table of
// versions against ranges written out by hand, as npm's semver reads them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { docsDiffer, inWords, satisfies } from '../../../tools/node-engines.mjs';

const eslintPluginEsX = '^20.19.0 || >=22.12.0';
const versions = [
    { version: 'v18.20.4', range: eslintPluginEsX, satisfies: false }, // Debian 12's own
    { version: 'v20.18.3', range: eslintPluginEsX, satisfies: false },
    { version: 'v20.19.0', range: eslintPluginEsX, satisfies: true },
    { version: 'v20.20.2', range: eslintPluginEsX, satisfies: true },
    { version: 'v21.7.3', range: eslintPluginEsX, satisfies: false },
    { version: 'v22.11.0', range: eslintPluginEsX, satisfies: false },
    { version: 'v22.12.0', range: eslintPluginEsX, satisfies: true },
    { version: 'v24.1.0', range: eslintPluginEsX, satisfies: true },
    { version: 'v18.17.9', range: '^18.18.0 || ^20.9.0 || >=21.1.0', satisfies: false },
    { version: 'v20.9.0', range: '^18.18.0 || ^20.9.0 || >=21.1.0', satisfies: true },
    { version: 'v21.0.5', range: '^18.18.0 || ^20.9.0 || >=21.1.0', satisfies: false },
    { version: 'v19.9.9', range: '>=18.12.0', satisfies: true },
    { version: 'v20.19.1', range: '^20.19.2', satisfies: false },
];

test('a version is inside a range only where one of its alternatives holds it', () => {
    for (const { version, range, satisfies: expected } of versions) {
        assert.equal(satisfies(version, range), expected, `${version} against ${range}`);
    }
});

test('a range of another form is refused, not misread', () => {
    for (const range of ['~20.19.0', '20.x', '>=20', '>20.19.0', '^20.19.0 - 22']) {
        assert.throws(() => satisfies('v20.19.0', range), /neither/, range);
    }
    assert.throws(() => satisfies('20', eslintPluginEsX), /no Node\.js version/);
});

test('the documents say the range in words, and each other requirement is found', () => {
    const words = 'Node.js 20.19 or a later 20, or 22.12 or later';
    assert.equal(inWords(eslintPluginEsX), words);
    assert.equal(inWords('>=18.12.0'), 'Node.js 18.12 or later');
    const documents = [
        { text: `needs ${words}.`, differ: [] },
        { text: 'needs Node.js 20.19\nor a later 20,\n  or 22.12 or later.', differ: [] },
        { text: 'needs Node.js 20.19 or later (Debian 12 has 18).', differ: ['Node.js 20.19 or later'] },
        { text: `needs ${words}; the web build Node.js 18 or later.`, differ: ['Node.js 18 or later'] },
        { text: 'needs Node.js 20.19 or a later 20.', differ: ['Node.js 20.19 or a later'] },
        { text: "Debian 12's own Node.js is 18.", differ: [] },
    ];
    for (const { text, differ } of documents) assert.deepEqual(docsDiffer(text, words), differ, text);
});
