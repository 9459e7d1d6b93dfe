// The timing judgments of a run, from the page's record (readShowInPage) against
// the expected show: each hand-over at its moment with its flush's bytes, the
// gaps between them against the pauses, and the show's start and end.
import { bytesToText, expectedStream } from './expected-show.mjs';
import { expect } from './report.mjs';

// The gaps between hand-overs, each less the pause between their writes, in
// milliseconds: { count, median, ninetieth, worst }.
export function gapErrors(expected, record) {
    const errors = [];
    const count = Math.min(expected.writes.length, record.handOvers.length);
    for (let index = 1; index < count; index += 1) {
        errors.push(
            record.handOvers[index].at
                - record.handOvers[index - 1].at
                - (expected.writes[index].at - expected.writes[index - 1].at),
        );
    }
    errors.sort((a, b) => a - b);
    const at = (share) => errors[Math.floor(errors.length * share)] ?? NaN;
    return { count: errors.length, median: at(0.5), ninetieth: at(0.9), worst: errors[errors.length - 1] ?? NaN };
}

// Each hand-over against the expected write of the same rank: its bytes, and
// its moment within [due - early, due + late]; the median gap between
// hand-overs less its pause, within [-early, gapMedian]; then the start and the end.
export function expectHandOvers(expected, record, early, late, how, gapMedian = late) {
    const { writes } = expected;
    expect(
        record.handOvers.length === writes.length,
        `${record.handOvers.length} hand-overs to the terminal, one per flush (${writes.length})`,
    );
    const stream = record.handOvers.map((handOver) => bytesToText(handOver.bytes)).join('');
    const wanted = expectedStream(expected);
    expect(stream === wanted, `the bytes are the show's, byte for byte (${stream.length} of ${wanted.length})`);
    let wrongBytes = 0;
    let earlyOnes = 0;
    let lateOnes = 0;
    let worstLate = 0;
    let worstEarly = 0;
    for (let index = 0; index < Math.min(writes.length, record.handOvers.length); index += 1) {
        const handOver = record.handOvers[index];
        if (bytesToText(handOver.bytes) !== bytesToText(writes[index].bytes)) wrongBytes += 1;
        const error = handOver.at - writes[index].at;
        if (error < -early) earlyOnes += 1;
        if (error > late) lateOnes += 1;
        worstLate = Math.max(worstLate, error);
        worstEarly = Math.min(worstEarly, error);
    }
    expect(wrongBytes === 0, `every hand-over holds the bytes of its flush (${wrongBytes} do not)`);
    expect(
        earlyOnes === 0,
        `no hand-over before its moment (${earlyOnes} early; earliest ${worstEarly.toFixed(2)} ms)`,
    );
    expect(lateOnes === 0, `every hand-over ${how} (${lateOnes} late; latest ${worstLate.toFixed(2)} ms)`);
    const gaps = gapErrors(expected, record);
    expect(
        gaps.count > 0 && gaps.median >= -early && gaps.median <= gapMedian,
        `the pauses keep their length: the median gap between hand-overs is its pause and at most `
            + `${gapMedian} ms more (${gaps.count} gaps: median ${gaps.median.toFixed(2)} ms; 90th percentile `
            + `${gaps.ninetieth.toFixed(2)} ms, worst ${gaps.worst.toFixed(2)} ms)`,
    );
    const first = record.handOvers[0]?.at ?? -1;
    expect(first >= 10000 - early && first <= 10000 + late, `the first hand-over at 10 s (${first.toFixed(2)} ms)`);
    expect(record.ended && record.exitStatus === 0, `main returned 0 (${record.exitStatus})`);
    const end = record.endedAt ?? -1;
    expect(
        end >= expected.totalMillis - early && end <= expected.totalMillis + late,
        `the show ends after its ${expected.totalMillis} ms of pauses (${end.toFixed(2)} ms)`,
    );
    return { first, end, worstLate, worstEarly, gaps };
}
