// What the oldest browsers' check takes from MDN's data and removes
// (tests/support/oldest-browsers.mjs): how a browser's support statements read at a
// version, what the browsers that play lack and have, as MDN's pages and release
// notes give their first versions, and the removal itself in a context of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import vm from 'node:vm';
import { forThePage, removeWhatTheOldestLack, supportAt, whatTheOldestLack } from '../../support/oldest-browsers.mjs';

const statements = [
    ['added in that version', { version_added: '86' }, '86', 'yes'],
    ['added in the next', { version_added: '87' }, '86', 'no'],
    ['a minor version before', { version_added: '15.4' }, '15.2', 'no'],
    ['a major version before its minor', { version_added: '15' }, '15.2', 'yes'],
    ['in 83 and maybe before, at 86', { version_added: '≤83' }, '86', 'yes'],
    ['in 83 and maybe before, at 79', { version_added: '≤83' }, '79', 'unknown'],
    ['removed before', { version_added: '12', version_removed: '79' }, '86', 'no'],
    ['removed after', { version_added: '12', version_removed: '90' }, '86', 'yes'],
    ['behind a flag', { version_added: '70', flags: [{ type: 'preference', name: 'x' }] }, '79', 'no'],
    ['under a prefix', { version_added: '6', prefix: '-webkit-' }, '15.2', 'no'],
    ['under another name', { version_added: '9', alternative_name: 'webkitThing' }, '15.2', 'no'],
    ['in part, as it still is', { version_added: '69', partial_implementation: true }, '79', 'partial'],
    [
        'in part, by a shape replaced later',
        [{ version_added: '92' }, { version_added: '69', partial_implementation: true, version_removed: '92' }],
        '79',
        'no',
    ],
    ['never', { version_added: false }, '86', 'no'],
    ['in a preview only', { version_added: 'preview' }, '86', 'no'],
    ['not known', { version_added: null }, '86', 'unknown'],
    ['no statement at all', undefined, '86', 'unknown'],
    ['one statement of several', [{ version_added: '6', prefix: '-webkit-' }, { version_added: '15' }], '15.2', 'yes'],
];

for (const [name, support, version, wanted] of statements) {
    test(`support statements: ${name}: ${wanted}`, () => {
        assert.equal(supportAt(support, version), wanted);
    });
}

// The browsers that play the show, by MDN's names, written out here.
const oldest = { chrome: '86', edge: '86', chrome_android: '89', firefox: '79', safari: '15.2', safari_ios: '15.2' };
const { remove } = whatTheOldestLack(oldest);
const removed = new Map(remove.map((entry) => [entry.path, entry]));

// Each with the first versions that have it, from MDN's pages: newer than one of them.
const lacking = [
    ['javascript.builtins.Array.at', 'either', 'Chrome 92, Firefox 90, Safari 15.4'],
    ['javascript.builtins.String.at', 'either', 'Chrome 92, Firefox 90, Safari 15.4'],
    ['javascript.builtins.TypedArray.at', 'either', 'Chrome 92, Firefox 90, Safari 15.4'],
    ['javascript.builtins.Object.hasOwn', 'either', 'Chrome 93, Firefox 92, Safari 15.4'],
    ['javascript.builtins.Array.findLast', 'either', 'Chrome 97, Firefox 104, Safari 15.4'],
    ['javascript.builtins.TypedArray.findLastIndex', 'either', 'Chrome 97, Firefox 104, Safari 15.4'],
    ['api.structuredClone', 'global', 'Chrome 98, Firefox 94, Safari 15.4'],
    ['api.Crypto.randomUUID', 'member', 'Chrome 92, Firefox 95, Safari 15.4'],
    ['javascript.builtins.Intl.Segmenter', 'static', 'Chrome 87, Firefox 125'],
    ['javascript.builtins.Atomics.waitAsync', 'either', 'Chrome 87, Firefox 145, Safari 16.4'],
    ['api.AbortSignal.throwIfAborted', 'member', 'Chrome 100, Firefox 97, Safari 15.4'],
    ['api.AbortSignal.reason', 'member', 'Chrome 98, Firefox 97, Safari 15.4'],
    ['api.AbortSignal.abort_static', 'static', 'Chrome 93, Firefox 88'],
    ['api.AbortSignal.timeout_static', 'static', 'Chrome 103, Firefox 100, Safari 16'],
    ['api.AbortSignal.any_static', 'static', 'Chrome 116, Firefox 124, Safari 17.4'],
    ['javascript.builtins.Array.toSorted', 'either', 'Chrome 110, Firefox 115, Safari 16'],
    ['javascript.builtins.Array.with', 'either', 'Chrome 110, Firefox 115, Safari 16'],
    ['javascript.builtins.String.isWellFormed', 'either', 'Chrome 111, Firefox 119, Safari 16.4'],
    ['javascript.builtins.Object.groupBy', 'either', 'Chrome 117, Firefox 119, Safari 17.4'],
    ['javascript.builtins.Map.groupBy', 'either', 'Chrome 117, Firefox 119, Safari 17.4'],
    ['javascript.builtins.Promise.withResolvers', 'either', 'Chrome 119, Firefox 121, Safari 17.4'],
    ['javascript.builtins.Array.fromAsync', 'either', 'Chrome 121, Firefox 115, Safari 16.4'],
    ['javascript.builtins.ArrayBuffer.transfer', 'either', 'Chrome 114, Firefox 122, Safari 17.4'],
    ['javascript.builtins.ArrayBuffer.resize', 'either', 'Chrome 111, Firefox 128, Safari 16.4'],
    ['javascript.builtins.Set.union', 'either', 'Chrome 122, Firefox 127, Safari 17'],
    ['javascript.builtins.Iterator.map', 'either', 'Chrome 122, Firefox 131, Safari 18.4'],
    ['javascript.builtins.Iterator.reduce', 'either', 'Chrome 122, Firefox 131, Safari 18.4'],
    ['api.OffscreenCanvas', 'global', 'Firefox 105, Safari 16.4'],
    ['api.Window.requestIdleCallback', 'member', 'Chrome 47, Firefox 55, no Safari'],
    ['api.Element.requestFullscreen', 'member', 'Safari 16.4, prefixed before'],
    ['api.Document.exitFullscreen', 'member', 'Safari 16.4, prefixed before'],
    ['api.Document.fullscreenEnabled', 'member', 'Safari 16.4, prefixed before'],
    ['api.Document.fullscreenElement', 'member', 'Safari 16.4, prefixed before'],
    ['api.ResizeObserverEntry.borderBoxSize', 'member', 'Chrome 84, Firefox 92 (an object before), Safari 15.4'],
    ['api.ResizeObserverEntry.devicePixelContentBoxSize', 'member', 'Chrome 84, Firefox 93, no Safari'],
    ['api.TextMetrics.fontBoundingBoxAscent', 'member', 'Chrome 87, Firefox 116, Safari 11.1'],
    ['api.Document.adoptedStyleSheets', 'member', 'Chrome 73, Firefox 101, Safari 16.4'],
    ['api.CSSStyleSheet.replaceSync', 'member', 'Chrome 73, Firefox 101, Safari 16.4'],
    ['api.Element.checkVisibility', 'member', 'Chrome 105, Firefox 106, Safari 17.4'],
    ['api.Navigator.userActivation', 'member', 'Chrome 72, Firefox 120, Safari 16.4'],
    ['api.URL.canParse_static', 'static', 'Chrome 120, Firefox 115, Safari 17'],
    ['api.HTMLElement.inert', 'member', 'Chrome 102, Firefox 112, Safari 15.5'],
    ['api.HTMLDialogElement.showModal', 'member', 'Chrome 37, Firefox 98, Safari 15.4'],
    ['api.Element.ariaLive', 'member', 'Chrome 81, Firefox 119, Safari 12.1'],
    ['api.Element.fullscreenchange_event', 'handler', 'Safari 16.4, prefixed before'],
];

for (const [path, kind, firsts] of lacking) {
    test(`removed, newer than one of them: ${path} (${firsts})`, () => {
        assert.equal(removed.get(path)?.kind, kind, `${path}: ${JSON.stringify(removed.get(path))}`);
    });
}

// What the page, its worker, Emscripten's runtime and xterm.js need, each older than all of them.
const had = [
    ['api.Element.replaceChildren', 'Chrome 86, Firefox 78, Safari 14'],
    ['api.Document.replaceChildren', 'Chrome 86, Firefox 78, Safari 14'],
    ['javascript.builtins.Atomics', 'Chrome for Android 89, Firefox 78, Safari 15.2'],
    ['javascript.builtins.Atomics.wait', 'Chrome for Android 89, Firefox 78, Safari 15.2'],
    ['webassembly.api.Memory', 'Chrome 57, Firefox 52, Safari 11'],
    ['webassembly.api.instantiate_static', 'Chrome 57, Firefox 52, Safari 11'],
    ['api.AbortController', 'Chrome 66, Firefox 57, Safari 12.1'],
    ['api.ResizeObserver', 'Chrome 64, Firefox 69, Safari 13.1'],
    ['api.Performance.timeOrigin', 'Chrome 62, Firefox 53, Safari 15'],
    ['api.IntersectionObserver', 'Chrome 58, Firefox 55, Safari 12.1'],
    ['api.TextDecoder', 'Chrome 38, Firefox 19, Safari 10.1'],
    ['api.Worker', 'Chrome 2, Firefox 3.5, Safari 4'],
    ['api.URL.createObjectURL_static', 'Chrome 19, Firefox 19, Safari 6'],
    ['api.queueMicrotask', 'Chrome 71, Firefox 69, Safari 12.1'],
    ['javascript.builtins.String.replaceAll', 'Chrome 85, Firefox 77, Safari 13.1'],
    ['javascript.builtins.Promise.any', 'Chrome 85, Firefox 79, Safari 14'],
    ['javascript.builtins.Array.flat', 'Chrome 69, Firefox 62, Safari 12'],
    ['api.Element.getBoundingClientRect', 'Chrome 2, Firefox 3, Safari 4'],
];

for (const [path, firsts] of had) {
    test(`kept in the page, older than every one of them: ${path} (${firsts})`, () => {
        assert.equal(
            removed.has(path) && removed.get(path).scope !== 'worker',
            false,
            `${path}: ${JSON.stringify(removed.get(path))}`,
        );
    });
}

// The removal itself, in a context of its own, with what each way of holding a name looks like.
test('the removal takes each name where it is held, and tells what it could not take', () => {
    const context = vm.createContext({});
    vm.runInContext(
        `
        globalThis.self = globalThis;
        globalThis.aGlobal = () => 1;
        class Base {}
        Base.prototype.inherited = 1;
        class Sub extends Base {}
        Object.defineProperty(Sub.prototype, 'fixed', { value: 1, configurable: false });
        Object.defineProperty(Sub.prototype, 'setter', { set(value) { this._set = value; }, configurable: true });
        Object.assign(globalThis, { Base, Sub });
    `,
        context,
    );
    const list = [
        { kind: 'either', owner: 'Array', name: 'at', scope: 'any' },
        { kind: 'either', owner: 'Object', name: 'hasOwn', scope: 'any' },
        { kind: 'either', owner: 'TypedArray', name: 'at', scope: 'any' },
        { kind: 'either', owner: 'Atomics', name: 'waitAsync', scope: 'any' },
        { kind: 'static', owner: 'Intl', name: 'Segmenter', scope: 'any' },
        { kind: 'global', owner: null, name: 'aGlobal', scope: 'any' },
        { kind: 'member', owner: 'Sub', name: 'inherited', scope: 'any' },
        { kind: 'member', owner: 'Sub', name: 'fixed', scope: 'any' },
        { kind: 'member', owner: 'Sub', name: 'setter', scope: 'any' },
        { kind: 'member', owner: 'Window', name: 'flat', scope: 'window' },
        { kind: 'global', owner: null, name: 'Array', scope: 'worker' },
        { kind: 'member', owner: 'NotHere', name: 'anything', scope: 'any' },
    ];
    vm.runInContext(`(${removeWhatTheOldestLack})(${JSON.stringify(forThePage(list))}, 'window');`, context);
    // What the context answers, as plain values of this realm.
    const run = (code) => JSON.parse(vm.runInContext(`JSON.stringify((() => { ${code} })())`, context));
    const gone = run(`return [typeof [].at, typeof Object.hasOwn, typeof new Int8Array(1).at, typeof Atomics.waitAsync,
        typeof Intl.Segmenter, typeof aGlobal, 'setter' in Sub.prototype];`);
    assert.deepEqual(gone, ['undefined', 'undefined', 'undefined', 'undefined', 'undefined', 'undefined', false]);
    const kept = run('return [typeof [].flat, typeof Array, typeof Object.keys, typeof Intl.DateTimeFormat];');
    assert.deepEqual(kept, ['function', 'function', 'function', 'function']);
    const oldest = run('return self.oldest;');
    assert.deepEqual(
        oldest.removed.sort((a, b) => a - b),
        [0, 1, 2, 3, 4, 5, 8],
    );
    assert.deepEqual(oldest.cannot, [
        { index: 6, why: 'held higher up, for interfaces that they have too' },
        { index: 7, why: 'not configurable' },
    ]);
    assert.deepEqual(oldest.stillThere, []);
    // A write to the removed setter of a node of the document, and the removed global
    // defined again, are seen; a node written nothing to is not.
    vm.runInContext(
        `globalThis.node = new Sub();
        globalThis.document = { querySelectorAll: () => [node, new Sub()] };`,
        context,
    );
    assert.deepEqual(run('return self.oldest.plainProperties();'), []);
    assert.deepEqual(run('node.setter = 1; return self.oldest.plainProperties();'), [8]);
    assert.deepEqual(run('globalThis.aGlobal = 2; return self.oldest.plainProperties().sort();'), [5, 8]);
});
