// What a listener is told, from the bytes the program hands over: a table of
// hand-overs and the lines told, as a terminal would show them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createLineReader } from '../../../web/narration.js';

const bytes = (...parts) =>
    parts.map((part) => (typeof part === 'string' ? new TextEncoder().encode(part) : Uint8Array.from(part)));
const lastFrame = `\r\x1b[1;32m[${'#'.repeat(49)} ]  98%`;

const cases = [
    ['a line, once its line feed comes', bytes('Initialisation', '...', '\n'), ['Initialisation...']],
    ['nothing before the line feed', bytes('Transport en cours...'), []],
    ['style sequences are no text', bytes('\x1b[0m', 'In', '\x1b[34m', 'it\n'), ['Init']],
    ['a carriage return writes over the line', bytes('abcdef\rXY\n'), ['XYcdef']],
    ['blank lines are not told', bytes('\n\nA\n\n'), ['A']],
    ['trailing blanks are left out', bytes('multivers \u00e0 : \n'), ['multivers \u00e0 :']],
    ['a letter split across two hand-overs', bytes('point z', [0xc3], [0xa9], 'ro\n'), ['point z\u00e9ro']],
    [
        'the bar once, as its percentage, at the line feed after its last frame',
        bytes(
            `\r\x1b[1;32m[${' '.repeat(50)}]   0%`,
            `\r\x1b[1;32m[${'#'.repeat(28)}${' '.repeat(22)}]  57%`,
            lastFrame,
            '\x1b[31m',
            '\n',
            'Erreur !\n',
        ),
        ['Transfert : 98 %', 'Erreur !'],
    ],
];

for (const [name, handOvers, told] of cases) {
    test(name, () => {
        const lines = [];
        const reader = createLineReader((line) => lines.push(line));
        for (const handOver of handOvers) reader.write(handOver);
        assert.deepEqual(lines, told);
    });
}

test('reset forgets the line under way', () => {
    const lines = [];
    const reader = createLineReader((line) => lines.push(line));
    reader.write(new TextEncoder().encode('Erreur Crit'));
    reader.write(Uint8Array.from([0xc3]));
    reader.reset();
    reader.write(new TextEncoder().encode('Initialisation\n'));
    assert.deepEqual(lines, ['Initialisation']);
});
