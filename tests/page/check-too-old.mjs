// A browser too old to play the show, as the oldest that run the page's scripts
// (package.json's `runs`): before the page's scripts, every API that MDN's data says
// one of them lacks is removed where this engine has it, and the page must get far
// enough to tell its visitor, in plain words, that it is too old: with no error, no
// program started, and nothing in the terminal.
//   node check-too-old.mjs runs:ENGINE PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// ENGINE is chromium or firefox.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { checkArguments, withPage } from '../support/page-driver.mjs';
import { forThePage, removeWhatTheOldestLack, whatTheOldestLack } from '../support/oldest-browsers.mjs';
import { expect, finish } from '../support/report.mjs';
import { inWords, oldestBrowsers, queries } from '../../tools/browsers.mjs';

const context = checkArguments(
    'check-too-old.mjs runs:chromium|firefox',
    (name, argument) => name === 'runs' && ['chromium', 'firefox'].includes(argument),
);

// What the page says to a browser without replaceChildren (docs/web.md), the first of what it tests.
const tooOldWords = 'Ce navigateur ne sait pas jouer le spectacle : il est trop ancien.';

// In the page, before its scripts: counts the workers that it starts, which a browser
// too old to play must never reach, and notes each uncaught error with the script it
// came from.
function watchThePageInPage() {
    const { Worker } = self;
    self.workersStarted = 0;
    self.Worker = function CountedWorker(...args) {
        self.workersStarted += 1;
        return new Worker(...args);
    };
    self.errorsByScript = [];
    self.addEventListener('error', (event) => {
        const script = String(event.filename).split('/').pop().split('?')[0];
        self.errorsByScript.push({ script, message: event.message });
    });
}

const runs = queries('runs');
const lacking = whatTheOldestLack(oldestBrowsers(runs));
const list = forThePage(lacking.remove);
console.log(`as the oldest browsers that run the page's scripts: ${inWords(runs)}`);

// xterm.js is built for them too, but its first lines call what they lack (globalThis,
// queueMicrotask): it stops there, and the page, which loads it again only to play,
// says its words all the same. Its errors are named; the page's and the program's fail.
await withPage(context, { engine: context.argument, errorsExpected: true }, async (engine) => {
    await engine.page.evaluateOnNewDocument(watchThePageInPage);
    await engine.page.evaluateOnNewDocument(removeWhatTheOldestLack, list, 'window');
    await engine.open('/');
    // A page that fails as it starts says nothing: the check goes on, to tell what it shows.
    await engine.waitUntil(() => document.getElementById('status').textContent !== '', 20000).catch(() => {});
    const page = await engine.evaluate(() => ({
        status: document.getElementById('status').textContent,
        removed: self.oldest.removed,
        stillThere: self.oldest.stillThere,
        workers: self.workersStarted,
        rows: [...document.querySelectorAll('#terminal .xterm-rows > div')].map((row) => row.textContent.trim()),
        control: document.getElementById('show-control').hidden,
        errors: self.errorsByScript,
    }));
    const names = page.removed.map(
        (index) => `${lacking.remove[index].path}: ${lacking.remove[index].lacking.join(', ')}`,
    );
    const artefact = join(context.artefacts, 'too-old-browsers.txt');
    writeFileSync(artefact, `Removed in the page (${names.length}):\n${names.join('\n')}\n`);
    console.log(`every name removed, with the browsers that lack it: ${artefact}`);
    // replaceChildren (Chrome 86) is among what they lack: the page's first test of what it needs.
    const replaceChildren = lacking.remove.findIndex(({ path }) => path === 'api.Element.replaceChildren');
    expect(
        page.removed.includes(replaceChildren),
        `replaceChildren, which the page tests first, is removed with the ${page.removed.length} APIs that one of them lacks`,
    );
    expect(page.stillThere.length === 0, `nothing removed came back (${page.stillThere.join(', ') || 'none'})`);
    expect(
        page.status === tooOldWords,
        `the page says in plain words that it is too old: ${JSON.stringify(page.status)}`,
    );
    expect(page.workers === 0, `no program's worker started (${page.workers})`);
    expect(
        page.rows.every((row) => row === ''),
        `nothing in the terminal (${page.rows.filter(Boolean).length} rows written)`,
    );
    expect(page.control, 'no button to play, pause or try again');
    const said = (errors) => errors.map(({ script, message }) => `${script}: ${message}`).join('; ') || 'none';
    const ours = page.errors.filter(({ script }) => script !== 'xterm.js');
    expect(ours.length === 0, `no error in the page's own scripts or the program's (${said(ours)})`);
    const driverErrors = engine.errors ?? [];
    expect(
        driverErrors.length === page.errors.length,
        `every error that the driver saw came from a script the page loads (${driverErrors.length} seen, ${page.errors.length} from scripts)`,
    );
    console.log(
        `xterm.js, which stops at its first line that they lack: ${said(page.errors.filter(({ script }) => script === 'xterm.js'))}`,
    );
});
finish();
