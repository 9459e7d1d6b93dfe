// The screen's wake lock on a loop, against a document and a wake lock of the
// test's own that behave as the Screen Wake Lock API says browsers do: a request
// is refused while the page is hidden, and the browser releases every lock when
// the page is hidden. A table of what happens, and what the page must then hold.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createScreenKeeper } from '../../../web/wake-lock.js';

// A document whose visibility the test sets; it counts the listeners added to it.
function makeDocument() {
    const doc = new EventTarget();
    doc.visibilityState = 'visible';
    doc.listenersAdded = 0;
    const add = doc.addEventListener.bind(doc);
    doc.addEventListener = (...parts) => {
        doc.listenersAdded += 1;
        add(...parts);
    };
    return doc;
}

// A browser's navigator.wakeLock that answers each request as `answer` says:
// 'grant' at once, 'refuse' at once, or 'later', when the test says 'answer'.
function makeWakeLock(doc, answer) {
    const lock = { requests: 0, granted: [], releasedByThePage: 0, pending: [] };
    const grant = () => {
        const sentinel = new EventTarget();
        sentinel.released = false;
        sentinel.release = () => {
            if (!sentinel.released) {
                lock.releasedByThePage += 1;
                sentinel.released = true;
                sentinel.dispatchEvent(new Event('release'));
            }
            return Promise.resolve();
        };
        lock.granted.push(sentinel);
        return sentinel;
    };
    lock.request = (type) => {
        assert.equal(type, 'screen');
        lock.requests += 1;
        if (doc.visibilityState !== 'visible' || answer === 'refuse') {
            return Promise.reject(new Error('NotAllowedError'));
        }
        if (answer === 'grant') return Promise.resolve(grant());
        return new Promise((resolve) => lock.pending.push(() => resolve(grant())));
    };
    // The browser lets every lock go once the page is hidden.
    doc.addEventListener('visibilitychange', () => {
        if (doc.visibilityState !== 'hidden') return;
        for (const sentinel of lock.granted.filter((each) => !each.released)) {
            sentinel.released = true;
            sentinel.dispatchEvent(new Event('release'));
        }
    });
    doc.listenersAdded = 0;
    return lock;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

async function play(steps, answer) {
    const doc = makeDocument();
    const lock = makeWakeLock(doc, answer);
    const keeper = createScreenKeeper(doc, lock);
    for (const step of steps) {
        if (step === 'hold') keeper.hold();
        else if (step === 'letGo') keeper.letGo();
        else if (step === 'hide' || step === 'show') {
            doc.visibilityState = step === 'hide' ? 'hidden' : 'visible';
            doc.dispatchEvent(new Event('visibilitychange'));
        } else if (step === 'answer') lock.pending.shift()();
        await settle();
    }
    const held = lock.granted.filter((sentinel) => !sentinel.released).length;
    return { requests: lock.requests, held, releasedByThePage: lock.releasedByThePage, listeners: doc.listenersAdded };
}

// [name, how the browser answers, steps, requests made, locks held at the end, released by the page]
const cases = [
    ['asked for, visible', 'grant', ['hold'], 1, 1, 0],
    ['asked for twice', 'grant', ['hold', 'hold'], 1, 1, 0],
    ['asked for while hidden: taken once shown', 'grant', ['hide', 'hold', 'show'], 1, 1, 0],
    ['hidden: the browser lets it go; shown: taken again', 'grant', ['hold', 'hide', 'show'], 2, 1, 0],
    ['hidden and shown twice', 'grant', ['hold', 'hide', 'show', 'hide', 'show'], 3, 1, 0],
    ['let go', 'grant', ['hold', 'letGo'], 1, 0, 1],
    ['let go twice', 'grant', ['hold', 'letGo', 'letGo'], 1, 0, 1],
    ['let go, then hidden and shown: not taken again', 'grant', ['hold', 'letGo', 'hide', 'show'], 1, 0, 1],
    ['let go while hidden, then shown: not taken again', 'grant', ['hold', 'hide', 'letGo', 'show'], 1, 0, 0],
    ['let go, then asked for again', 'grant', ['hold', 'letGo', 'hold'], 2, 1, 1],
    ['never asked for: shown, hidden, let go', 'grant', ['hide', 'show', 'letGo'], 0, 0, 0],
    ['let go before the browser answers: released once it does', 'later', ['hold', 'letGo', 'answer'], 1, 0, 1],
    ['asked for twice before the browser answers', 'later', ['hold', 'hold', 'answer'], 1, 1, 0],
    ['hidden before the browser answers, then shown', 'later', ['hold', 'hide', 'answer', 'show', 'answer'], 2, 1, 1],
    [
        'refused (a frame not allowed it): asked again at each call and each showing',
        'refuse',
        ['hold', 'hold', 'hide', 'show'],
        3,
        0,
        0,
    ],
];

for (const [name, answer, steps, requests, held, released] of cases) {
    test(`${name} (${steps.join(', ')}): requests ${requests}, held ${held}, released by the page ${released}`, async () => {
        const result = await play(steps, answer);
        assert.deepEqual(result, { requests, held, releasedByThePage: released, listeners: 1 });
    });
}

test('a browser without the wake lock: nothing asked, no listener added, nothing thrown', async () => {
    for (const wakeLock of [undefined, {}]) {
        const doc = makeDocument();
        const keeper = createScreenKeeper(doc, wakeLock);
        keeper.hold();
        doc.visibilityState = 'hidden';
        doc.dispatchEvent(new Event('visibilitychange'));
        keeper.letGo();
        await settle();
        assert.equal(doc.listenersAdded, 0);
    }
});
