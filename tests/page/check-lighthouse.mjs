// Lighthouse on the show's page, served gzipped as web hosts serve pages.
//   node check-lighthouse.mjs check mobile|desktop PAGE_FOLDER REPORT_FOLDER [PAGE]
//       accessibility, best practices and SEO must score 100 for PAGE (index.html,
//       or embed.html); the report is kept
//   node check-lighthouse.mjs performance PAGE_FOLDER [RUNS]
//       the median mobile performance score of RUNS runs (3), gzipped and not:
//       too noisy on a shared machine for a test, so it is reported, not checked
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launchChromium } from '../support/browser.mjs';
import { expect, finish } from '../support/report.mjs';
import { serveFolder } from '../support/serve.mjs';

const [mode, ...rest] = process.argv.slice(2);
let lighthouse;
let desktopConfig;
try {
    lighthouse = (await import('lighthouse')).default;
    desktopConfig = (await import('lighthouse/core/config/desktop-config.js')).default;
} catch {
    fail('lighthouse is missing: npm ci');
}

// One Lighthouse run on a fresh browser; resolves to its result (lhr).
async function audit(folder, formFactor, gzip, page = 'index.html') {
    const server = await serveFolder(resolve(folder), { gzip });
    const browser = await launchChromium(['--remote-debugging-port=0']);
    try {
        const port = Number(new URL(browser.wsEndpoint()).port);
        const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
        const result = await lighthouse(
            `${server.origin}/${page === 'index.html' ? '' : page}`,
            { port, output: 'html', logLevel: 'error', onlyCategories: categories },
            formFactor === 'desktop' ? desktopConfig : undefined,
        );
        return result;
    } finally {
        await browser.close();
        await server.close();
    }
}

function score(lhr, category) {
    return Math.round((lhr.categories[category].score ?? 0) * 100);
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

if (
    mode === 'check'
    && ['mobile', 'desktop'].includes(rest[0])
    && rest[1]
    && rest[2]
    && ['index.html', 'embed.html', undefined].includes(rest[3])
) {
    const [formFactor, folder, reports, page = 'index.html'] = rest;
    const { lhr, report } = await audit(folder, formFactor, true, page);
    mkdirSync(reports, { recursive: true });
    const reportPath = join(reports, `lighthouse-${page.replace('.html', '')}-${formFactor}.html`);
    writeFileSync(reportPath, report);
    for (const category of ['accessibility', 'best-practices', 'seo']) {
        const failing = lhr.categories[category].auditRefs
            .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
            .map((ref) => ref.id);
        expect(
            score(lhr, category) === 100,
            `${page}, ${formFactor}: ${category} scores ${score(lhr, category)} (${failing.join(', ') || 'nothing to fix'})`,
        );
    }
    console.log(
        `${formFactor}: performance ${score(lhr, 'performance')}, first contentful paint `
            + `${lhr.audits['first-contentful-paint'].displayValue}; the report is in ${reportPath}`,
    );
    finish();
} else if (mode === 'performance' && rest[0]) {
    const runs = Number(rest[1] ?? 3);
    for (const gzip of [true, false]) {
        const scores = [];
        const paints = [];
        for (let run = 0; run < runs; run += 1) {
            const { lhr } = await audit(rest[0], 'mobile', gzip);
            scores.push(score(lhr, 'performance'));
            paints.push(lhr.audits['first-contentful-paint'].numericValue);
        }
        console.log(
            `mobile, ${gzip ? 'gzipped' : 'uncompressed'}: performance ${scores.join(', ')} `
                + `(median ${median(scores)}), first contentful paint median ${(median(paints) / 1000).toFixed(1)} s`,
        );
    }
} else {
    fail(
        'usage: check-lighthouse.mjs check mobile|desktop PAGE_FOLDER REPORT_FOLDER [index.html|embed.html] '
            + '| performance PAGE_FOLDER [RUNS]',
    );
}
