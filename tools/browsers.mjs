// The page's browsers, named once in package.json's "browserslist": `plays`, the
// browsers that play the show, and `runs`, older ones still, which run the page's
// scripts far enough to say why they cannot play. The build, the lints, the oldest
// browsers' check and the documents all read them from here.
//   node tools/browsers.mjs cmake   esbuild's target and Emscripten's MIN_* flags, as CMake's variables
//   node tools/browsers.mjs docs    fails where docs/web.md's table of browsers differs from the list
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..');

// An npm package of the project's, or a failure that names it.
function requirePackage(name) {
    try {
        return createRequire(join(root, 'package.json'))(name);
    } catch {
        console.log(`FAILED: ${name} is missing: npm ci`);
        return process.exit(1);
    }
}
const browserslist = requirePackage('browserslist');

// The queries of the list `env` (plays or runs), as package.json has them.
export function queries(env) {
    const list = JSON.parse(readFileSync(join(root, 'package.json'), 'utf8')).browserslist?.[env];
    if (!Array.isArray(list) || list.length === 0) throw new Error(`package.json's browserslist has no list "${env}"`);
    return list;
}

// browserslist knows only the latest Chrome for Android unless told to read
// Chrome's own versions for it.
export const browserslistOptions = { mobileToDesktop: true };

// The first version of each browser of `list` (browserslist's queries), as
// browserslist names them: { chrome: '86', and_chr: '88', safari: '15.2', ... }. A
// range of versions that caniuse counts as one ("15.2-15.3") starts at its first.
export function firstVersions(list) {
    const first = {};
    for (const entry of browserslist(list, { ...browserslistOptions })) {
        const [name, range] = entry.split(' ');
        const version = range.split('-')[0].replace(/(\.0)+$/, '');
        if (!(name in first) || compareVersions(version, first[name]) < 0) first[name] = version;
    }
    return first;
}

// Negative, zero or positive as version `a` is older than, the same as, or newer than `b` ("15.2" < "15.10").
export function compareVersions(a, b) {
    const [x, y] = [a, b].map((version) => version.split('.').map(Number));
    for (let i = 0; i < Math.max(x.length, y.length); i += 1) {
        const difference = (x[i] ?? 0) - (y[i] ?? 0);
        if (difference !== 0) return difference;
    }
    return 0;
}

// esbuild's --target for `list`: chrome58,edge79,... browserslist-to-esbuild leaves
// out Chrome and Firefox for Android, which esbuild counts as Chrome and Firefox:
// they are given to it under those names.
export async function esbuildTarget(list) {
    const { default: toEsbuild } = await import(join(root, 'node_modules/browserslist-to-esbuild/src/index.js'))
        .catch(() => {
            console.log('FAILED: browserslist-to-esbuild is missing: npm ci');
            return process.exit(1);
        });
    const asDesktops = { and_chr: 'chrome', and_ff: 'firefox' };
    const versions = browserslist(list, { ...browserslistOptions }).map((entry) => {
        const [name, version] = entry.split(' ');
        return `${asDesktops[name] ?? name} ${version}`;
    });
    return toEsbuild(versions).join(',');
}

// Emscripten's -sMIN_*_VERSION flags for `list`: the first Chrome of Chromium's
// browsers, Firefox, and the first Safari of macOS's and iOS's, which Emscripten
// writes as 150200 for 15.2.
export function emscriptenFlags(list) {
    const first = firstVersions(list);
    const oldest = (...names) => {
        const versions = names.map((name) => first[name]).filter(Boolean);
        if (versions.length === 0) throw new Error(`the list ${list.join(', ')} names none of ${names.join(', ')}`);
        return versions.sort(compareVersions)[0];
    };
    const [major, minor = 0, patch = 0] = oldest('safari', 'ios_saf').split('.').map(Number);
    return [
        `-sMIN_CHROME_VERSION=${oldest('chrome', 'edge', 'and_chr')}`,
        `-sMIN_FIREFOX_VERSION=${oldest('firefox', 'and_ff')}`,
        `-sMIN_SAFARI_VERSION=${major * 10000 + minor * 100 + patch}`,
    ];
}

// How docs/web.md names each browser of the lists.
const browserNames = {
    chrome: 'Chrome', edge: 'Edge', and_chr: 'Chrome for Android', firefox: 'Firefox', and_ff: 'Firefox for Android',
    safari: 'Safari', ios_saf: 'Safari on iOS', opera: 'Opera', samsung: 'Samsung Internet',
};

// `list` in words, as docs/web.md's table names it: "Chrome 86, Edge 86, ...", in the list's order.
export function inWords(list) {
    const first = firstVersions(list);
    const order = list.map((query) => query.trim().split(/\s+/)[0].toLowerCase());
    const names = [...new Set([...order.filter((name) => name in first), ...Object.keys(first).sort()])];
    return names.map((name) => `${browserNames[name] ?? name} ${first[name]}`).join(', ');
}

// docs/web.md's table of browsers: a row for each of `lists` ({ plays, runs }, as
// package.json has them), its name in backquotes first, the browsers in words next.
// Returns the failures, each a sentence.
export function docsDiffer(markdown, lists = { plays: queries('plays'), runs: queries('runs') }) {
    const failures = [];
    for (const [env, list] of Object.entries(lists)) {
        const row = markdown.split('\n').find((line) => line.startsWith(`| \`${env}\` |`));
        const named = row?.split('|')[2]?.trim();
        const listed = inWords(list);
        if (named !== listed) {
            failures.push(`docs/web.md's table of browsers names \`${env}\` as "${named ?? 'nothing: no row'}", `
                + `package.json's list as "${listed}"`);
        }
    }
    return failures;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [command] = process.argv.slice(2);
    if (command === 'cmake') {
        // One variable a line, which CMake reads with file(STRINGS) or a regular expression.
        console.log(`entrevers_bundle_target=${await esbuildTarget(queries('runs'))}`);
        console.log(`entrevers_emscripten_browsers=${emscriptenFlags(queries('plays')).join(';')}`);
    } else if (command === 'docs') {
        const failures = docsDiffer(readFileSync(join(root, 'docs/web.md'), 'utf8'));
        for (const failure of failures) console.log(`FAILED: ${failure}`);
        if (failures.length === 0) {
            console.log(`ok: docs/web.md names the browsers of package.json's lists: plays ${inWords(queries('plays'))}; `
                + `runs ${inWords(queries('runs'))}`);
        }
        process.exit(failures.length === 0 ? 0 : 1);
    } else {
        console.log('usage: node tools/browsers.mjs cmake|docs');
        process.exit(2);
    }
}
