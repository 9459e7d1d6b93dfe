// The Node.js that the project's npm packages need, named once in package.json's
// "engines"; tools/install-test-dependencies, tools/check, the checks' node.sh and
// the documents all read it from there. Plain Node.js, no npm package: it runs on
// Debian 12's own Node.js 18, before the npm packages are installed.
//   node tools/node-engines.mjs satisfies VERSION   fails, in one line, where VERSION (`node --version`) is outside it
//   node tools/node-engines.mjs range               the first of its ranges, which the install script asks npm for
//   node tools/node-engines.mjs words               the requirement as the documents write it
//   node tools/node-engines.mjs docs                fails where a document names another requirement
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..');
// The documents that tell a newcomer which Node.js to have.
export const documents = ['README.md', 'docs/testing.md', 'docs/web.md', 'docs/packaging.md'];

export function engines() {
    const range = JSON.parse(readFileSync(join(root, 'package.json'), 'utf8')).engines?.node;
    if (typeof range !== 'string') throw new Error(`package.json has no "engines": { "node": ... }`);
    return range;
}

// The alternatives of a range as `^20.19.0 || >=22.12.0` writes them, the only forms read here.
export function alternatives(range) {
    return range.split('||').map((written) => {
        const form = /^\s*(\^|>=)\s*(\d+)\.(\d+)\.(\d+)\s*$/.exec(written);
        if (!form) throw new Error(`"${written.trim()}" in engines' "${range}" is neither ^X.Y.Z nor >=X.Y.Z`);
        return { written: written.trim(), caret: form[1] === '^', version: form.slice(2).map(Number) };
    });
}

function atLeast(version, least) {
    const differs = version.findIndex((part, index) => part !== least[index]);
    return differs === -1 || version[differs] > least[differs];
}

export function satisfies(version, range) {
    const parts = /^v?(\d+)\.(\d+)\.(\d+)$/.exec(version.trim());
    if (!parts) throw new Error(`"${version}" is no Node.js version`);
    const found = parts.slice(1).map(Number);
    return alternatives(range).some(
        ({ caret, version: least }) => atLeast(found, least) && (!caret || found[0] === least[0]),
    );
}

// The range in the documents' words: `^20.19.0 || >=22.12.0` is
// "Node.js 20.19 or a later 20, or 22.12 or later".
export function inWords(range) {
    const words = alternatives(range).map(({ caret, version: [major, minor] }) =>
        caret ? `${major}.${minor} or a later ${major}` : `${major}.${minor} or later`,
    );
    return `Node.js ${words.join(', or ')}`;
}

// Each place where `text` asks for a Node.js ("Node.js 18 or later") and does not say `words`.
export function docsDiffer(text, words) {
    const flat = text.replace(/\s+/g, ' ');
    return [...flat.matchAll(/Node\.js \d[\d.]* or (a )?later/g)]
        .filter((match) => !flat.startsWith(words, match.index))
        .map((match) => match[0]);
}

function main([command, version]) {
    const range = engines();
    if (command === 'satisfies' && version !== undefined) {
        if (satisfies(version, range)) return 0;
        console.log(`Node.js ${version} is not one that package.json's engines ask for: ${inWords(range)}.`);
        return 1;
    }
    if (command === 'words') {
        console.log(inWords(range));
        return 0;
    }
    if (command === 'range') {
        console.log(alternatives(range)[0].written);
        return 0;
    }
    if (command === 'docs') {
        const words = inWords(range);
        let failures = 0;
        for (const document of documents) {
            const text = readFileSync(join(root, document), 'utf8');
            for (const other of docsDiffer(text, words)) {
                console.log(
                    `FAILED: ${document} asks for "${other}...", where package.json's engines ask for ${words}`,
                );
                failures += 1;
            }
        }
        const named = documents.filter((document) =>
            readFileSync(join(root, document), 'utf8').replace(/\s+/g, ' ').includes(words),
        );
        if (!named.includes('README.md')) {
            console.log(`FAILED: README.md does not say "${words}"`);
            failures += 1;
        }
        if (failures === 0) console.log(`ok: ${named.join(', ')} ask for ${words}, as package.json's engines do`);
        return failures === 0 ? 0 : 1;
    }
    console.log('usage: node tools/node-engines.mjs satisfies VERSION | range | words | docs');
    return 2;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) process.exitCode = main(process.argv.slice(2));
