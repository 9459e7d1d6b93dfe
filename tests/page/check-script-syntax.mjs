// Reads each of the page's scripts as the oldest browsers that it is built for
// would: it parses as ECMAScript of the year given (Debian's acorn), so that they
// run it far enough to say why they cannot play; and every regular expression that
// it builds from a string compiles in the browsers that play the show (Chrome 86,
// Firefox 79, Safari 15.2): ES2021's syntax, with no lookbehind, which Safari has
// from 16.4 only. esbuild turns a literal that the target lacks into such a call.
//   node check-script-syntax.mjs YEAR SCRIPT...
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

const [year, ...scripts] = process.argv.slice(2);
if (!/^20\d\d$/.test(year ?? '') || scripts.length === 0) {
    console.log('FAILED: usage: check-script-syntax.mjs YEAR SCRIPT...');
    process.exit(1);
}

async function importDebian(path, name) {
    try {
        return await import(path);
    } catch {
        console.log(`FAILED: ${name} is missing: apt-get install node-acorn`);
        return process.exit(1);
    }
}
const acorn = await importDebian('/usr/share/nodejs/acorn/dist/acorn.mjs', 'acorn');
const walk = await importDebian('/usr/share/nodejs/acorn-walk/dist/walk.mjs', 'acorn-walk');

const lookbehind = /(^|[^\\])\(\?<[=!]/;
const stringValue = (node) => {
    if (node?.type === 'Literal' && typeof node.value === 'string') return node.value;
    if (node?.type === 'TemplateLiteral' && node.expressions.length === 0) return node.quasis[0].value.cooked;
    return null;
};

// Why `pattern` with `flags` would not compile in every browser that plays, or null.
function refusedPattern(pattern, flags) {
    if (lookbehind.test(pattern)) return 'it looks behind';
    try {
        acorn.parse(`/${pattern.replace(/\//g, '\\/')}/${flags}`, { ecmaVersion: 2021 });
        return null;
    } catch (error) {
        return `not ES2021's: ${error.message}`;
    }
}

let failures = 0;
const report = (ok, text) => {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${text}`);
    if (!ok) failures += 1;
};

for (const script of scripts) {
    const name = basename(script);
    const source = readFileSync(script, 'utf8');
    let tree;
    try {
        tree = acorn.parse(source, { ecmaVersion: Number(year), sourceType: 'script', locations: true });
    } catch (error) {
        const near = source.slice(Math.max(0, error.pos - 40), error.pos + 40).replace(/\s+/g, ' ');
        report(false, `${name} parses as ES${year}: ${error.message}, near «${near}»`);
        continue;
    }
    report(true, `${name} parses as ES${year}`);
    const refused = [];
    let built = 0;
    const look = (node) => {
        if (node.callee.type !== 'Identifier' || node.callee.name !== 'RegExp') return;
        const pattern = stringValue(node.arguments[0]);
        if (pattern === null) return;
        built += 1;
        const why = refusedPattern(pattern, stringValue(node.arguments[1]) ?? '');
        if (why) refused.push(`${JSON.stringify(pattern)} (line ${node.loc.start.line}: ${why})`);
    };
    walk.simple(tree, { NewExpression: look, CallExpression: look });
    report(refused.length === 0, `the ${built} regular expression${built === 1 ? '' : 's'} that ${name} builds from strings compile where `
        + `the show plays (${refused.join('; ') || 'none refused'})`);
}
process.exit(failures);
