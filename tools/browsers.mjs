// The page's browsers, named once in package.json's "browserslist": `plays`, the
// browsers that play the show, and `runs`, older ones still, which run the page's
// scripts far enough to say why they cannot play. The build, the lints, the oldest
// browsers' check and the documents all read them from here.
//   node tools/browsers.mjs cmake   esbuild's target and Emscripten's MIN_* flags, as CMake's variables
//   node tools/browsers.mjs wasm    wasm-opt's switches for the WebAssembly proposals that the browsers that play all run
//   node tools/browsers.mjs docs    fails where docs/web.md's table of browsers differs from the lists, or
//                                   its table of CSS features from what the page's stylesheets use
import { readdirSync, readFileSync } from 'node:fs';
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

// Each version of `list`, Chrome's and Firefox's for Android named as their desktops'
// ("and_chr 89" as "chrome 89"), for a tool that calls browserslist itself without
// mobileToDesktop, as Stylelint's plugin does: caniuse's data has only the newest
// Chrome for Android, which it would judge instead.
export function asDesktopVersions(list) {
    const asDesktops = { and_chr: 'chrome', and_ff: 'firefox' };
    const entries = browserslist(list, { ...browserslistOptions }).map((entry) => {
        const [name, version] = entry.split(' ');
        return `${asDesktops[name] ?? name} ${version}`;
    });
    return [...new Set(entries)];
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
    const { default: toEsbuild } = await import(join(root, 'node_modules/browserslist-to-esbuild/src/index.js')).catch(
        () => {
            console.log('FAILED: browserslist-to-esbuild is missing: npm ci');
            return process.exit(1);
        },
    );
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

// MDN's browser compatibility data, as package-lock.json pins it.
export const compatData = () => requirePackage('@mdn/browser-compat-data');

// MDN's names of browserslist's browsers.
const mdnNames = {
    chrome: 'chrome',
    edge: 'edge',
    and_chr: 'chrome_android',
    firefox: 'firefox',
    and_ff: 'firefox_android',
    safari: 'safari',
    ios_saf: 'safari_ios',
    opera: 'opera',
    samsung: 'samsunginternet_android',
};

// The first version of each browser of `list`, by MDN's names: { chrome: '86', safari_ios: '15.2', ... }.
export function oldestBrowsers(list = queries('plays')) {
    return Object.fromEntries(
        Object.entries(firstVersions(list)).map(([name, version]) => [mdnNames[name] ?? name, version]),
    );
}

// How `statements` (MDN's support of one browser) have the feature at `version`:
// 'yes', 'partial' (a part of it), 'unknown' or 'no'. Support behind a flag, under a
// prefix or another name, before its version or after its removal is no support. A
// part of it that a later version replaced is none where `replacedPart` is 'no', as
// for an API (ResizeObserverEntry's borderBoxSize was an object before Firefox 92 made
// it an array), and a part where it is 'partial', as for CSS (outline, which before
// Chrome 94 did not follow border-radius, is outline all the same).
export function supportAt(statements, version, { replacedPart = 'no' } = {}) {
    let answer = 'no';
    const rank = { no: 0, unknown: 1, partial: 2, yes: 3 };
    const better = (candidate) => {
        if (rank[candidate] > rank[answer]) answer = candidate;
    };
    for (const statement of [statements ?? { version_added: null }].flat()) {
        const { version_added: added, version_removed: removed, partial_implementation: partial } = statement;
        if (statement.flags || statement.prefix || statement.alternative_name) continue;
        if (added === false || added === 'preview') continue;
        if (added === null) {
            better('unknown');
            continue;
        }
        // "≤83": in 83, and maybe before: not known for an older version.
        const since = added === true ? null : String(added).replace(/^≤/, '');
        if (since !== null && compareVersions(version, since) < 0) {
            if (String(added).startsWith('≤')) better('unknown');
            continue;
        }
        if (removed && (removed === true || compareVersions(version, String(removed).replace(/^≤/, '')) >= 0)) continue;
        if (partial && removed) better(replacedPart);
        else better(partial ? 'partial' : 'yes');
    }
    return answer;
}

// The browsers of `oldest` that lack the feature of `compat` (MDN's __compat), each
// as "Firefox 79", with the first version that has it: ["firefox 79 (116)", ...].
export function lackedBy(compat, oldest, options) {
    if (!compat) return [];
    return Object.entries(oldest)
        .filter(([browser, version]) => supportAt(compat.support[browser], version, options) === 'no')
        .map(([browser, version]) => {
            const full = [compat.support[browser] ?? []]
                .flat()
                .find(
                    (statement) =>
                        !statement.flags
                        && !statement.prefix
                        && !statement.alternative_name
                        && !statement.partial_implementation
                        && typeof statement.version_added === 'string'
                        && statement.version_added !== 'preview',
                );
            return `${browser} ${version} (${full ? full.version_added : 'none yet'})`;
        });
}

// The browsers of `oldest` that have it only in part, as lackedBy names them.
export function partlyIn(compat, oldest, options) {
    if (!compat) return [];
    return Object.entries(oldest)
        .filter(([browser, version]) => supportAt(compat.support[browser], version, options) === 'partial')
        .map(([browser, version]) => `${browser} ${version}`);
}

// MDN's CSS types by name, each value function and keyword of a type, however deep
// the data holds it (color-mix() in color, inset() in basic-shape): the shallowest of a name.
function cssTypesByName(types) {
    const byName = new Map();
    let level = Object.entries(types);
    while (level.length > 0) {
        const next = [];
        for (const [name, tree] of level) {
            if (name === '__compat') continue;
            if (tree.__compat && !byName.has(name)) byName.set(name, tree.__compat);
            next.push(...Object.entries(tree));
        }
        level = next;
    }
    return byName;
}

// What the stylesheet `css` uses that one browser of `oldest` (MDN's names) lacks or
// has only in part, as MDN's data has it: its properties (`aspect-ratio`, and a custom
// one's `--name`), their keywords where the property is older (`max-width:
// max-content`), the value functions that they call (`color-mix()`), pseudo-classes,
// pseudo-elements and nesting's `&` (`:fullscreen`), and at-rules (`@container`), with
// their media features and the range syntax (`@media (prefers-reduced-motion)`,
// `@media (width >= ...)`), each with those browsers: { 'aspect-ratio': ['chrome 86
// (88)', ...] }. Every one of each kind is judged, whatever came before it.
export function cssThatTheOldestLack(css, oldest = oldestBrowsers()) {
    const { css: data } = compatData();
    const postcss = requirePackage('postcss');
    const types = cssTypesByName(data.types);
    // A part that a later version replaced still styles: outline before it followed border-radius.
    const asCss = { replacedPart: 'partial' };
    const found = {};
    const judge = (name, compat) => {
        if (!compat) return false;
        const browsers = [
            ...lackedBy(compat, oldest, asCss),
            ...partlyIn(compat, oldest, asCss).map((browser) => `${browser} in part`),
        ];
        if (browsers.length > 0) found[name] = browsers;
        return browsers.length > 0;
    };
    // Each callback returns nothing: postcss stops a walk at a callback's false.
    const root = postcss.parse(css);
    root.walkDecls(({ prop, value }) => {
        const property = prop.startsWith('--') ? data.properties['custom-property'] : data.properties[prop];
        const lacksProperty = judge(prop, property?.__compat);
        for (const [, name] of value.matchAll(/([a-z][a-z-]*)\(/gi)) {
            judge(`${name.toLowerCase()}()`, types.get(name.toLowerCase()));
        }
        if (lacksProperty) return;
        for (const keyword of value.replace(/[a-z][a-z-]*\(/gi, '(').match(/[a-z][a-z-]*/g) ?? []) {
            judge(`${prop}: ${keyword}`, property?.[keyword]?.__compat);
        }
    });
    root.walkRules(({ selector }) => {
        for (const [written, colons, name] of selector.matchAll(/(::?)([a-z][a-z-]*)/g)) {
            judge(written, data.selectors[colons === '::' ? name : name]?.__compat);
        }
        if (selector.includes('&')) judge('&', data.selectors.nesting?.__compat);
    });
    root.walkAtRules(({ name, params }) => {
        const atRule = data['at-rules'][name];
        judge(`@${name}`, atRule?.__compat);
        for (const [, feature] of params.matchAll(/\(\s*([a-z][a-z-]*)/g)) {
            const unprefixed = feature.replace(/^(min|max)-/, '');
            if (unprefixed !== '__compat') judge(`@${name} (${feature})`, atRule?.[unprefixed]?.__compat);
        }
        if (name === 'media' && /[<>]/.test(params)) judge('@media (range)', atRule?.range_syntax?.__compat);
    });
    return found;
}

// WebAssembly's proposals, as MDN's data names them, with the switch that lets
// binaryen's wasm-opt read a module that uses one. Mutable globals' proposal, which
// let a module import and export one, gave JavaScript WebAssembly.Global. Threads are
// left out whoever has them: a memory shared with other threads needs cross-origin
// isolation, which a page on any host cannot count on.
const wasmProposals = {
    'webassembly.sign-extension-operations': '--enable-sign-ext',
    'webassembly.bulk-memory-operations': '--enable-bulk-memory',
    'webassembly.non-trapping-float-to-int-conversions': '--enable-nontrapping-float-to-int',
    'webassembly.api.Global': '--enable-mutable-globals',
    'webassembly.multi-value': '--enable-multivalue',
    'webassembly.fixed-width-SIMD': '--enable-simd',
    'webassembly.exception-handling': '--enable-exception-handling',
    'webassembly.tail-calls': '--enable-tail-call',
    'webassembly.reference-types': '--enable-reference-types',
    'webassembly.extended-constant-expressions': '--enable-extended-const',
    'webassembly.memory64': '--enable-memory64',
    'webassembly.relaxed-SIMD': '--enable-relaxed-simd',
    'webassembly.garbage-collection': '--enable-gc',
    'webassembly.typedFunctionReferences': '--enable-typed-function-references',
};

// wasm-opt's switches for what every browser of `list` runs: WebAssembly's first
// version, and each proposal that MDN's data says they all have.
export function wasmOptFeatures(list) {
    const data = compatData();
    const oldest = oldestBrowsers(list);
    const switches = ['--mvp-features'];
    for (const [path, option] of Object.entries(wasmProposals)) {
        const compat = path.split('.').reduce((tree, key) => tree?.[key], data)?.__compat;
        if (!compat) throw new Error(`MDN's data has no ${path}: tools/browsers.mjs's wasmProposals names it`);
        if (lackedBy(compat, oldest).length === 0 && partlyIn(compat, oldest).length === 0) switches.push(option);
    }
    return switches;
}

// ECMAScript's syntax, year by year, as MDN's data names it: what a browser's parser
// must know to read a script of that year's.
const esSyntax = {
    2015: [
        'javascript.functions.arrow_functions',
        'javascript.classes',
        'javascript.statements.let',
        'javascript.functions.default_parameters',
        'javascript.operators.destructuring',
        'javascript.grammar.template_literals',
        'javascript.statements.generator_function',
    ],
    2016: ['javascript.operators.exponentiation'],
    2017: ['javascript.statements.async_function', 'javascript.grammar.trailing_commas.trailing_commas_in_functions'],
    2018: [
        'javascript.operators.spread.spread_in_object_literals',
        'javascript.operators.destructuring.rest_in_objects',
        'javascript.statements.for_await_of',
        'javascript.regular_expressions.lookbehind_assertion',
        'javascript.regular_expressions.named_capturing_group',
        'javascript.builtins.RegExp.dotAll',
        'javascript.regular_expressions.unicode_character_class_escape',
    ],
    2019: ['javascript.statements.try_catch.optional_catch_binding'],
    2020: [
        'javascript.operators.optional_chaining',
        'javascript.operators.nullish_coalescing',
        'javascript.builtins.BigInt',
        'javascript.statements.export.namespace',
        'javascript.operators.import',
        'javascript.operators.import_meta',
    ],
    2021: [
        'javascript.operators.logical_and_assignment',
        'javascript.operators.logical_or_assignment',
        'javascript.operators.nullish_coalescing_assignment',
        'javascript.grammar.numeric_separators',
    ],
    2022: [
        'javascript.classes.public_class_fields',
        'javascript.classes.private_class_fields',
        'javascript.classes.private_class_fields_in',
        'javascript.operators.await.top_level',
        'javascript.builtins.RegExp.hasIndices',
    ],
    2023: ['javascript.grammar.hashbang_comments'],
};
// What eslint-plugin-es-x holds alone, with a rule of its own: where a list lacks
// only these of a year, the year still counts, and their rules are turned on.
const esOwnRules = {
    'javascript.regular_expressions.lookbehind_assertion': 'es-x/no-regexp-lookbehind-assertions',
    'javascript.statements.export.namespace': 'es-x/no-export-ns-from',
};

// The ECMAScript that every browser of `list` reads, as MDN's data has it: `year`, the
// newest whose syntax (and every earlier year's) they all know, but for what es-x
// holds alone, whose `rules` are then given (a lookbehind, which Safari has from 16.4);
// and `lacking`, what they lack of those years, with the browsers: { path: [...] }.
// 5 where they lack ES2015's.
export function esLevel(list) {
    const data = compatData();
    const oldest = oldestBrowsers(list);
    let year = 5;
    const rules = [];
    const lacking = {};
    for (const [next, paths] of Object.entries(esSyntax)) {
        const lacked = paths.map((path) => {
            const compat = path.split('.').reduce((tree, key) => tree?.[key], data)?.__compat;
            if (!compat) throw new Error(`MDN's data has no ${path}: tools/browsers.mjs's esSyntax names it`);
            return [path, lackedBy(compat, oldest)];
        });
        const missing = lacked.filter(([, browsers]) => browsers.length > 0);
        if (missing.some(([path]) => !(path in esOwnRules))) break;
        for (const [path, browsers] of missing) {
            rules.push(esOwnRules[path]);
            lacking[path] = browsers;
        }
        year = Number(next);
    }
    return { year, rules, lacking };
}

// docs/web.md's table of CSS features (its header starts "| CSS |"), each in
// backquotes first in its row, against what the page's `stylesheets` ({ name: text })
// use that one of the browsers that play lacks: each must be in the table or among
// Stylelint's `accepted` (stylelint.config.mjs), and the table must name no other.
export function cssDocsDiffer(markdown, stylesheets, accepted, oldest = oldestBrowsers()) {
    const lines = markdown.split('\n');
    const header = lines.findIndex((line) => line.startsWith('| CSS |'));
    const named = new Set();
    for (let i = header + 2; header >= 0 && lines[i]?.startsWith('|'); i += 1) {
        const first = /^\| `([^`]+)`/.exec(lines[i]);
        if (first) named.add(first[1]);
    }
    const uses = new Set(accepted.flatMap((feature) => feature.uses));
    const failures = [];
    const lacking = {};
    for (const [file, css] of Object.entries(stylesheets)) {
        for (const [name, browsers] of Object.entries(cssThatTheOldestLack(css, oldest))) {
            lacking[name] = browsers;
            if (!named.has(name) && !uses.has(name)) {
                failures.push(
                    `${file} uses \`${name}\`, which ${browsers.join(', ')} lack: name it, with what it costs `
                        + `there, in docs/web.md's table of CSS features, or in stylelint.config.mjs's accepted`,
                );
            }
        }
    }
    for (const name of named) {
        if (!(name in lacking)) {
            failures.push(
                `docs/web.md's table of CSS features names \`${name}\`, which the page's stylesheets do not `
                    + 'use, or every browser that plays has',
            );
        }
    }
    return failures;
}

// How docs/web.md names each browser of the lists.
const browserNames = {
    chrome: 'Chrome',
    edge: 'Edge',
    and_chr: 'Chrome for Android',
    firefox: 'Firefox',
    and_ff: 'Firefox for Android',
    safari: 'Safari',
    ios_saf: 'Safari on iOS',
    opera: 'Opera',
    samsung: 'Samsung Internet',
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
            failures.push(
                `docs/web.md's table of browsers names \`${env}\` as "${named ?? 'nothing: no row'}", `
                    + `package.json's list as "${listed}"`,
            );
        }
    }
    return failures;
}

// The version of each npm package installed in the project: { eslint: '9.39.5', ... }.
export function installedVersions() {
    const folder = join(root, 'node_modules');
    const versions = {};
    const read = (name) => {
        try {
            versions[name] = JSON.parse(readFileSync(join(folder, name, 'package.json'), 'utf8')).version;
        } catch {
            // A folder without a package (.bin, .cache).
        }
    };
    for (const entry of readdirSync(folder)) {
        if (entry.startsWith('@')) for (const inner of readdirSync(join(folder, entry))) read(`${entry}/${inner}`);
        else read(entry);
    }
    return versions;
}

// docs/web.md's section on browsers ("## Browsers", to the next section), in prose:
// each ECMAScript year that it names is that of `plays` or `runs` (`levels`, esLevel's),
// and it names both; for each rule that es-x is given alone for `plays`, the first
// version of each browser that lacks it ("Safari 16.4"); and each npm package that it
// names in backquotes with a version (`eslint-plugin-compat` 7.0.1) is at that
// version in `installed`. Returns the failures, each a sentence.
export function proseDiffers(markdown, levels, installed) {
    const start = markdown.indexOf('\n## Browsers\n');
    if (start < 0) return ["docs/web.md has no section '## Browsers'"];
    const end = markdown.indexOf('\n## ', start + 1);
    const section = markdown.slice(start, end < 0 ? undefined : end).replace(/\s+/g, ' ');
    const failures = [];
    const years = new Set([...section.matchAll(/\bES(\d{4})\b/g)].map(([, year]) => Number(year)));
    for (const [env, { year }] of Object.entries(levels)) {
        if (!years.has(year)) failures.push(`docs/web.md's browsers never name ES${year}, the year of \`${env}\``);
    }
    const known = Object.values(levels).map(({ year }) => year);
    for (const year of years) {
        if (!known.includes(year)) {
            failures.push(
                `docs/web.md's browsers name ES${year}, which is neither \`plays\`'s year nor \`runs\`'s `
                    + `(ES${known.join(', ES')}, tools/browsers.mjs esLevel)`,
            );
        }
    }
    const wordsOf = Object.fromEntries(Object.entries(mdnNames).map(([name, mdn]) => [mdn, browserNames[name]]));
    for (const [path, browsers] of Object.entries(levels.plays?.lacking ?? {})) {
        // Safari on iOS goes with Safari, in the same versions.
        const said = browsers.map((browser) => {
            const [, name, first] = /^(\S+) \S+ \((.+)\)$/.exec(browser) ?? [];
            return `${(wordsOf[name] ?? name).replace(/ on iOS$/, '')} ${first}`;
        });
        for (const words of new Set(said)) {
            if (!section.includes(words)) {
                failures.push(`docs/web.md's browsers do not say "${words}", where ${path} starts for \`plays\``);
            }
        }
    }
    for (const [, name, version] of section.matchAll(/`(@?[a-z][\w./-]*)` (\d+\.\d+(?:\.\d+)?)\b/g)) {
        if (name in installed && installed[name] !== version) {
            failures.push(`docs/web.md's browsers name ${name} ${version}; the project installs ${installed[name]}`);
        }
    }
    return failures;
}

// The commands: in a function, not at the module's top level, so that the configs
// that this module's command imports (stylelint.config.mjs) can import it in turn.
async function main() {
    const [command] = process.argv.slice(2);
    if (command === 'cmake') {
        // One variable a line, which CMake reads with file(STRINGS) or a regular expression.
        console.log(`entrevers_bundle_target=${await esbuildTarget(queries('runs'))}`);
        console.log(`entrevers_emscripten_browsers=${emscriptenFlags(queries('plays')).join(';')}`);
    } else if (command === 'wasm') {
        // wasm-opt's switches, on one line, for the web build's check.
        console.log(wasmOptFeatures(queries('plays')).join(' '));
    } else if (command === 'docs') {
        const markdown = readFileSync(join(root, 'docs/web.md'), 'utf8');
        const { accepted } = await import(join(root, 'stylelint.config.mjs'));
        const stylesheets = Object.fromEntries(
            readdirSync(join(root, 'web'))
                .filter((name) => name.endsWith('.css'))
                .map((name) => [`web/${name}`, readFileSync(join(root, 'web', name), 'utf8')]),
        );
        const levels = { plays: esLevel(queries('plays')), runs: esLevel(queries('runs')) };
        const failures = [
            ...docsDiffer(markdown),
            ...cssDocsDiffer(markdown, stylesheets, accepted),
            ...proseDiffers(markdown, levels, installedVersions()),
        ];
        for (const failure of failures) console.log(`FAILED: ${failure}`);
        if (failures.length === 0) {
            console.log(
                `ok: docs/web.md names the browsers of package.json's lists: plays ${inWords(queries('plays'))}; `
                    + `runs ${inWords(queries('runs'))}; what the page's CSS uses that one of plays lacks; and, in `
                    + `its prose, their ECMAScript (plays ES${levels.plays.year}, runs ES${levels.runs.year}) and `
                    + 'the versions of the packages that it names',
            );
        }
        process.exit(failures.length === 0 ? 0 : 1);
    } else {
        console.log('usage: node tools/browsers.mjs cmake|wasm|docs');
        process.exit(2);
    }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
