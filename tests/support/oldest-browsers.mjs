// What the oldest browsers that play the show lack, from MDN's browser compatibility
// data (@mdn/browser-compat-data, pinned by package-lock.json), for the check that
// plays the show as they would (check-trouble.mjs oldest): the APIs that at least one
// browser of package.json's `plays` lacks, to remove before the page runs, and what
// cannot be removed, which the static checks hold instead.
import { compatData, lackedBy, oldestBrowsers, partlyIn } from '../../tools/browsers.mjs';

export { supportAt } from '../../tools/browsers.mjs';

const children = (tree) => Object.entries(tree ?? {}).filter(([key]) => key !== '__compat');

// The interfaces whose members the global object of a page or a worker holds.
export const globalScopes = {
    window: ['Window'],
    worker: ['WorkerGlobalScope', 'DedicatedWorkerGlobalScope'],
};

// Everything that one browser of `oldest` lacks, from MDN's data:
//   remove   [{ path, kind, owner, name, scope, lacking }]: what the check removes, where
//            today's engine has it. kind: global (a property of the global object),
//            member (of owner's prototype, or of the global object where owner is a
//            global scope's interface), static (of owner itself), either (of owner's
//            prototype, else owner: ECMAScript's builtins, whose data does not say),
//            handler (an event's on… property); scope: window, worker or any
//   cannot   [{ path, why, lacking }]: what no removal can take away
//   partial  [{ path, partly }]: what one of them has only in part, kept
export function whatTheOldestLack(oldest = oldestBrowsers()) {
    const data = compatData();
    const remove = [];
    const cannot = [];
    const partial = [];
    const note = (path, compat) => {
        const partly = partlyIn(compat, oldest);
        if (partly.length > 0) partial.push({ path, partly });
        return lackedBy(compat, oldest);
    };
    // What a feature holds below it (parameters, values, behaviours) cannot be removed.
    const below = (path, tree) => {
        for (const [key, feature] of children(tree)) {
            const lacking = note(`${path}.${key}`, feature.__compat);
            if (lacking.length > 0)
                cannot.push({ path: `${path}.${key}`, why: 'a parameter, a value or a behaviour', lacking });
            below(`${path}.${key}`, feature);
        }
    };
    const members = (path, owner, tree, kindOf) => {
        for (const [key, feature] of children(tree)) {
            const lacking = note(`${path}.${key}`, feature.__compat);
            const scope = globalScopes.worker.includes(owner.split('.')[0])
                ? 'worker'
                : globalScopes.window.includes(owner.split('.')[0])
                  ? 'window'
                  : 'any';
            if (lacking.length === 0) {
                below(`${path}.${key}`, feature);
            } else if (key === 'worker_support' || key === 'secure_context_required') {
                if (key === 'worker_support')
                    remove.push({ path, kind: 'global', owner: null, name: owner, scope: 'worker', lacking });
            } else if (key === owner.split('.').at(-1)) {
                cannot.push({ path: `${path}.${key}`, why: 'the constructor of an interface that they have', lacking });
            } else if (key.endsWith('_event')) {
                remove.push({
                    path: `${path}.${key}`,
                    kind: 'handler',
                    owner,
                    name: `on${key.slice(0, -'_event'.length)}`,
                    scope,
                    lacking,
                });
                cannot.push({ path: `${path}.${key}`, why: 'an event, which addEventListener still takes', lacking });
            } else if (key.endsWith('_static')) {
                remove.push({
                    path: `${path}.${key}`,
                    kind: 'static',
                    owner,
                    name: key.slice(0, -'_static'.length),
                    scope,
                    lacking,
                });
            } else {
                remove.push({ path: `${path}.${key}`, kind: kindOf(key), owner, name: key, scope, lacking });
            }
        }
    };
    for (const [name, tree] of children(data.api)) {
        const lacking = note(`api.${name}`, tree.__compat);
        if (lacking.length > 0)
            remove.push({ path: `api.${name}`, kind: 'global', owner: null, name, scope: 'any', lacking });
        members(`api.${name}`, name, tree, () => 'member');
    }
    // ECMAScript's builtins, and WebAssembly's, whose members are its namespace's.
    const builtins = [
        ['javascript.builtins', null, data.javascript.builtins],
        ['webassembly.api', 'WebAssembly', data.webassembly.api],
    ];
    for (const [base, namespace, tree] of builtins) {
        for (const [name, feature] of children(tree)) {
            const path = `${base}.${name}`;
            const owner = namespace ? `${namespace}.${name}` : name;
            const lacking = note(path, feature.__compat);
            if (lacking.length > 0) {
                if (namespace)
                    remove.push({
                        path,
                        kind: 'static',
                        owner: namespace,
                        name: name.replace(/_static$/, ''),
                        scope: 'any',
                        lacking,
                    });
                else remove.push({ path, kind: 'global', owner: null, name, scope: 'any', lacking });
            }
            if (name.endsWith('_static')) {
                below(path, feature);
                continue;
            }
            // Intl's constructors hold members of their own.
            if (name === 'Intl') {
                for (const [member, inner] of children(feature)) {
                    const memberPath = `${path}.${member}`;
                    const memberLacking = note(memberPath, inner.__compat);
                    if (memberLacking.length > 0) {
                        remove.push({
                            path: memberPath,
                            kind: 'static',
                            owner: 'Intl',
                            name: member,
                            scope: 'any',
                            lacking: memberLacking,
                        });
                    }
                    members(memberPath, `Intl.${member}`, inner, () => 'either');
                }
            } else {
                members(path, owner, feature, () => 'either');
            }
        }
    }
    return { remove, cannot, partial };
}

// whatTheOldestLack's `remove` as the page and its worker take it: [index, kind, owner, name, scope].
export const forThePage = (remove) =>
    remove.map(({ kind, owner, name, scope }, index) => [index, kind, owner, name, scope]);

// In the page or a worker (`scope`: window or worker), before its scripts: removes
// each of `list` (forThePage's) that is there, members before the globals that hold
// them. Notes in self.oldest the indices of what it removed, what it could not and
// why, what is still there, and, once asked (self.oldest.plainProperties()), which
// names that it removed the page has set since as plain properties (a removed setter,
// written to).
export function removeWhatTheOldestLack(list, scope) {
    const remove = list.map(([index, kind, owner, name, entryScope]) => ({
        index,
        kind,
        owner,
        name,
        scope: entryScope,
    }));
    const own = (object, name) =>
        object !== null && object !== undefined && Object.prototype.hasOwnProperty.call(object, name);
    const globalInterfaces = { window: ['Window'], worker: ['WorkerGlobalScope', 'DedicatedWorkerGlobalScope'] };
    const otherScope = scope === 'window' ? 'worker' : 'window';
    // The object that `path` names from the global object ('Intl.Segmenter'); ECMAScript's
    // %TypedArray%, which has no global name, as TypedArray.
    const resolve = (path) =>
        path.split('.').reduce((object, part) => {
            if (object === globalThis && part === 'TypedArray') return Object.getPrototypeOf(Int8Array);
            if (object === undefined || object === null || !own(object, part)) return undefined;
            const { value } = Object.getOwnPropertyDescriptor(object, part);
            return value;
        }, globalThis);
    // The global object and its prototypes, up to EventTarget's, which others share.
    const globalChain = [];
    const shared = typeof EventTarget === 'function' ? EventTarget.prototype : Object.prototype;
    for (let object = globalThis; object && object !== shared; object = Object.getPrototypeOf(object)) {
        globalChain.push(object);
    }
    const removed = [];
    const cannot = [];
    const take = (holder, name, entry) => {
        if (!own(holder, name)) {
            if (holder !== undefined && holder !== null && name in holder) {
                cannot.push({ index: entry.index, why: 'held higher up, for interfaces that they have too' });
            }
            return;
        }
        if (!Object.getOwnPropertyDescriptor(holder, name).configurable) {
            cannot.push({ index: entry.index, why: 'not configurable' });
            return;
        }
        delete holder[name];
        removed.push({ index: entry.index, name, holder });
    };
    const ordered = [
        ...remove.filter((entry) => entry.kind !== 'global'),
        ...remove.filter((entry) => entry.kind === 'global'),
    ];
    for (const entry of ordered) {
        if (entry.scope === otherScope) continue;
        if (globalInterfaces[otherScope].includes(entry.owner)) continue;
        if (entry.kind === 'global' || globalInterfaces[scope].includes(entry.owner)) {
            take(globalChain.find((object) => own(object, entry.name)) ?? globalThis, entry.name, entry);
            continue;
        }
        const owner = resolve(entry.owner);
        if (owner === undefined || owner === null) continue;
        if (entry.kind === 'static') take(owner, entry.name, entry);
        else if (entry.kind === 'either' && typeof owner === 'function') {
            take(own(owner.prototype, entry.name) ? owner.prototype : owner, entry.name, entry);
        } else take(typeof owner === 'function' ? owner.prototype : owner, entry.name, entry);
    }
    const stillThere = removed.filter(({ holder, name }) => own(holder, name)).map(({ name }) => name);
    const byName = new Map();
    for (const entry of removed) byName.set(entry.name, [...(byName.get(entry.name) ?? []), entry]);
    // What a write to a removed setter, or a script that defines a removed global
    // again, left behind: own properties of the document's nodes and of the global
    // object, named as one removed from the object itself or up its prototypes.
    const plainProperties = () => {
        const objects = [globalThis];
        if (typeof document === 'object') objects.push(document, ...document.querySelectorAll('*'));
        const found = new Set();
        for (const object of objects) {
            for (const name of Object.getOwnPropertyNames(object)) {
                for (const { index, holder } of byName.get(name) ?? []) {
                    if (holder === object || Object.prototype.isPrototypeOf.call(holder, object)) found.add(index);
                }
            }
        }
        return [...found];
    };
    self.oldest = {
        removed: removed.map(({ index }) => index),
        cannot,
        stillThere,
        plainProperties,
    };
}
