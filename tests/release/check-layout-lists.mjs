// docs/layout.md names every module of the page, every tool and every check of the
// page's folder, and no file that is gone; cmake/web.cmake's list of the bundle's
// modules, which the build needs, is the modules that web/page.js imports.
//   node check-layout-lists.mjs SOURCE_DIR
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [sourceDir] = process.argv.slice(2);
const read = (path) => readFileSync(join(sourceDir, path), 'utf8');
const layout = read('docs/layout.md');
const named = new Set([...layout.matchAll(/`([^`\s]+)`/g)].map((match) => match[1]));
let failures = 0;
function expect(description, holds) {
    console.log(`${holds ? 'ok' : 'FAILED'}: ${description}`);
    if (!holds) failures += 1;
}

const folders = [
    { folder: 'web', files: (name) => name.endsWith('.js') },
    { folder: 'tools', files: () => true },
    { folder: 'tests/page', files: (name) => name.startsWith('check-') },
];
for (const { folder, files } of folders) {
    const found = readdirSync(join(sourceDir, folder)).filter(files);
    const unnamed = found.filter((name) => !named.has(name) && !named.has(`${folder}/${name}`));
    expect(
        `docs/layout.md names each of ${folder}'s ${found.length} files${unnamed.length ? ` (not ${unnamed.join(', ')})` : ''}`,
        found.length > 0 && unnamed.length === 0,
    );
}
const testFiles = readdirSync(join(sourceDir, 'tests'), { recursive: true }).map((path) => path.split('/').pop());
const gone = [...named].filter(
    (name) =>
        (/^check-.*\.(mjs|sh)$/.test(name) && !testFiles.includes(name))
        || (/^[a-z-]+\.js$/.test(name) && !readdirSync(join(sourceDir, 'web')).includes(name)),
);
expect(
    `docs/layout.md names no check or page module that is gone${gone.length ? ` (${gone.join(', ')})` : ''}`,
    gone.length === 0,
);

// The modules that web/page.js imports, and theirs, by their `from './x.js'`.
const imported = new Set(['page.js']);
for (const module of imported) {
    for (const [, name] of read(`web/${module}`).matchAll(/from '\.\/([^']+)'/g)) imported.add(name);
}
const listed = /set\(page_modules ([^)]*)\)/.exec(read('cmake/web.cmake'))?.[1].split(/\s+/).filter(Boolean) ?? [];
const sorted = (names) => [...names].sort().join(' ');
expect(
    `cmake/web.cmake's page_modules are the modules that web/page.js imports (${sorted(imported)})`,
    sorted(listed) === sorted(imported),
);
process.exitCode = failures === 0 ? 0 : 1;
