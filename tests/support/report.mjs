// What every check reports, whatever it judges: each judgment as ok or FAILED,
// each step it leaves out and why, and at the end whether all held (its exit status).

let failures = 0;

// Says ok or FAILED, counts the failures, and returns whether it held.
export function expect(ok, what) {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures += 1;
    return ok;
}

// Says, in the check's output, a step that is not run `where` (in an engine, from
// disk) and why, so that what a pass leaves unjudged is read beside what it judged.
export function skipped(where, step, why) {
    console.log(`skipped ${where}: ${step} (${why})`);
}

export function finish() {
    console.log(failures === 0 ? 'passed' : `${failures} checks failed`);
    process.exit(failures === 0 ? 0 : 1);
}
