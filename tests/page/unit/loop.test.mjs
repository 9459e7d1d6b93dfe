// Which addresses ask for the show on a loop: a table of queries, as location.search gives them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { asksForLoop } from '../../../web/loop.js';

const cases = [
    ['no query', '', false],
    ['the word alone', '?loop', true],
    ['the word with a value', '?loop=1', true],
    ['the word after another parameter', '?top&loop', true],
    ['the word before another parameter', '?loop&lang=fr', true],
    ['another parameter alone', '?top', false],
    ['a longer word', '?looping', false],
    ['the word as a value', '?mode=loop', false],
    ['another case', '?Loop', false],
];

for (const [name, search, wanted] of cases) {
    test(`${name} (${JSON.stringify(search)}): ${wanted ? 'a loop' : 'one run'}`, () => {
        assert.equal(asksForLoop(search), wanted);
    });
}
