// The show as a screen reader hears it, in real time: each line told once, in
// order, as soon as the hand-over that ends it has come; the bar once, at its
// end; the log inside the terminal's region; in Chromium, both in the
// accessibility tree, the log's lines in the region (Firefox's and WebKit's
// drivers offer none: WebKitGTK's is read over AT-SPI, outside the browser, and
// there the region's attributes are all that is checked).
//   node check-listener.mjs listener:ENGINE PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
import { engineNames } from '../support/engines.mjs';
import { checkArguments, earliness, waitForEnd, withPage } from '../support/page-driver.mjs';
import { readShowInPage } from '../support/page-readers.mjs';
import { expect, finish, skipped } from '../support/report.mjs';

const context = checkArguments(
    'check-listener.mjs listener:ENGINE',
    (name, argument) => name === 'listener' && engineNames.includes(argument),
);
const { expected } = context;

// What a listener hears, written out by hand: each line, when its line feed is
// written (milliseconds after main was called), and the bar once, at its end.
const toldLines = [
    [14400, 'Initialisation...'],
    [19400, 'Transport en cours...'],
    [23400, 'Transfert vers un autre multivers \u00e0 :'],
    [31420, 'Transfert : 98 %'],
    [32320, 'Erreur !'],
    [33220, 'Erreur !'],
    [36020, 'Transport sujet 0 \u00e9chou\u00e9'],
    [39520, 'Code erreur : Mezorans anomalie 0'],
    [41220, 'Erreur Critique'],
    [43420, 'point z\u00e9ro instable'],
    [46020, 'Lancement du Protocole 0'],
    [49720, "Transport du sujet vers l'entrevers"],
];
// The names of the terminal's region and of the log in it, as a screen reader reads them.
const terminalName = 'Le terminal du spectacle';
const logName = 'Le spectacle, ligne par ligne';
// How long after the hand-over that brought its line feed a line may be told.
// The page tells it in the same task as it takes the hand-over: measured, 0 to
// 1 ms. A line told one line late comes 100 ms after it at the least (at the
// blank line's line feed that follows it).
const tellingDelay = 80;

// In the page: notes every change of the live region, with its moment since main was called.
function recordNarration() {
    window.narrationChanges = [];
    const region = document.getElementById('narration');
    new MutationObserver((mutations) => {
        const at = performance.now() - show.startedAt;
        for (const mutation of mutations) {
            if (mutation.type === 'childList') {
                for (const node of mutation.addedNodes) narrationChanges.push({ at, added: node.textContent });
                if (mutation.removedNodes.length > 0)
                    narrationChanges.push({ at, removed: mutation.removedNodes.length });
            } else {
                narrationChanges.push({ at, changed: mutation.target.textContent });
            }
        }
    }).observe(region, { childList: true, subtree: true, characterData: true });
}

async function checkForAListener(engineName) {
    await withPage(context, { engine: engineName }, async (engine) => {
        await engine.open();
        await engine.evaluate(recordNarration);
        await waitForEnd(engine, expected);
        const changes = await engine.evaluate(() => window.narrationChanges);
        const record = await engine.evaluate(readShowInPage);
        const told = changes.filter((change) => 'added' in change);
        expect(
            told.length === changes.length,
            `the region only ever has lines added (${changes.length - told.length} other changes)`,
        );
        for (const change of told) console.log(`told at ${(change.at / 1000).toFixed(2)} s: ${change.added}`);
        expect(
            told.length === toldLines.length,
            `${told.length} lines told, as many as the show's (${toldLines.length})`,
        );
        toldLines.forEach(([due, text], index) => {
            // The hand-over that brought the line's line feed, and when it reached the page.
            const rank = expected.writes.findIndex((write) => write.at === due && write.bytes.includes(10));
            const handedOver = record.handOvers[rank]?.at;
            const change = told[index];
            const delay = change && handedOver !== undefined ? change.at - handedOver : NaN;
            expect(
                rank >= 0 && change?.added === text && delay >= -earliness && delay <= tellingDelay,
                `line ${index + 1} is told as ${JSON.stringify(text)} within ${tellingDelay} ms of the hand-over of `
                    + `its line feed (${change ? `${JSON.stringify(change.added)}, ${delay.toFixed(1)} ms after` : 'not told'})`,
            );
        });
        const region = await engine.evaluate(() => {
            const element = document.getElementById('narration');
            const box = element.getBoundingClientRect();
            return {
                live: element.getAttribute('aria-live'),
                role: element.getAttribute('role'),
                label: element.getAttribute('aria-label'),
                width: box.width,
                height: box.height,
            };
        });
        expect(
            region.live === 'polite' && region.width <= 1 && region.height <= 1,
            `the region is polite and hidden from sight (${region.live}, ${region.width}×${region.height} px)`,
        );
        expect(
            region.role === 'log' && region.label === logName,
            `the region is a log named `
                + `"Le spectacle, ligne par ligne" (${region.role}, ${JSON.stringify(region.label)})`,
        );
        // One structure to navigate: the region that names the terminal holds the log of what is told of it.
        const holder = await engine.evaluate(() => {
            const holding = document.getElementById('narration').parentElement.closest('[role="region"]');
            return { id: holding?.id ?? null, label: holding?.getAttribute('aria-label') ?? null };
        });
        expect(
            holder.id === 'terminal' && holder.label === terminalName,
            `the log is inside the terminal's region, "${terminalName}" `
                + `(inside ${holder.id ? `#${holder.id}, ${JSON.stringify(holder.label)}` : 'no region'})`,
        );
        if (engine.accessibilityTree) {
            // As a screen reader's tree has it, the nodes that matter only: the region, and in it
            // the log with every line told.
            const find = (node, test) =>
                test(node) ? node : ((node.children ?? []).map((child) => find(child, test)).find(Boolean) ?? null);
            const textOf = (node) => [node.name ?? '', ...(node.children ?? []).map(textOf)].join('\n');
            const tree = await engine.page.accessibility.snapshot();
            const terminal = find(tree, (node) => node.role === 'region' && node.name === terminalName);
            const log = terminal && find(terminal, (node) => node.role === 'log' && node.name === logName);
            const heard = log ? textOf(log) : '';
            const unheard = toldLines.filter(([, line]) => !heard.includes(line));
            expect(
                log !== null && unheard.length === 0,
                `in the accessibility tree, the region "${terminalName}" holds the log "${logName}" and in it `
                    + `every line told (${terminal ? `${terminal.children?.length ?? 0} nodes in the region` : 'no region'}`
                    + `${log ? `, ${unheard.length} lines missing from the log` : ', no log in it'})`,
            );
            const nodes = await engine.accessibilityTree();
            const live = nodes.filter(
                (node) =>
                    node.properties?.some((property) => property.name === 'live' && property.value.value === 'polite')
                    && node.name?.value === logName,
            );
            expect(
                live.length === 1,
                `the accessibility tree exposes the region as a polite live region (${live.length})`,
            );
        } else {
            skipped(
                `in ${engine.name}`,
                'the region in the accessibility tree',
                "its driver offers no tree: the region's attributes stand for it",
            );
        }

        // Played again, the region starts empty.
        await engine.evaluate(() => document.getElementById('show-control').click());
        await engine.waitUntil(() => show.ended === false, 5000);
        const left = await engine.evaluate(() => document.getElementById('narration').childElementCount);
        expect(left === 0, `played again, the region is emptied (${left} lines left)`);
    });
}

await checkForAListener(context.argument);
finish();
