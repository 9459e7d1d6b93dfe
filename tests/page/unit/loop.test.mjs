// Which addresses ask for the show on a loop: a table of queries, as location.search gives them,
// and what docs/web.md ("On a loop") says of each.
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
    ['an empty value', '?loop=', true],
    ['the value true', '?loop=true', true],
    ['the value yes', '?loop=yes', true],
    ['the value 0', '?loop=0', false],
    ['the value false', '?loop=false', false],
    ['the value no', '?loop=no', false],
    ['the value 0 after another parameter', '?lang=fr&loop=0', false],
    ['the value no before another parameter', '?loop=no&lang=fr', false],
    ['the value false in another case', '?loop=False', false],
    ['the value no in capitals', '?loop=NO', false],
    ['a value that holds 0', '?loop=10', true],
    ['the value 0 for another parameter', '?top=0&loop', true],
    ['the word twice, the first saying no', '?loop=0&loop', false],
    ['the word twice, the first alone', '?loop&loop=0', true],
];

for (const [name, search, wanted] of cases) {
    test(`${name} (${JSON.stringify(search)}): ${wanted ? 'a loop' : 'one run'}`, () => {
        assert.equal(asksForLoop(search), wanted);
    });
}
