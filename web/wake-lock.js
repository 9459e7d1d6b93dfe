// Keeps the screen awake while the show loops, for a screen that nobody sits at,
// which would otherwise go to sleep after the system's idle time: the Screen Wake
// Lock, where the browser has it and the page may take it (a frame needs its
// host's allow="screen-wake-lock"). The browser lets the lock go whenever the page
// is hidden; it is asked for again each time the page is visible again.

// Returns { hold(), letGo() }. hold() asks for the lock now if the page is visible,
// and again whenever it becomes visible without one, until letGo() releases it;
// both may be called any number of times. `doc` is the page's document and
// `wakeLock` navigator.wakeLock: where it is missing, both do nothing. A refusal (a
// frame not allowed it, a browser that says no) is taken silently: the show plays
// on as it would without the lock. The one listener, on `doc`, is added here, once.
export function createScreenKeeper(doc, wakeLock) {
    if (typeof wakeLock?.request !== 'function') return { hold() {}, letGo() {} };
    let wanted = false;
    let held = null; // the lock's sentinel while the page holds it
    let asking = false;
    const letGoOf = (sentinel) => sentinel.release().catch(() => {});
    const ask = () => {
        if (!wanted || held !== null || asking || doc.visibilityState !== 'visible') return;
        asking = true;
        wakeLock.request('screen').then(
            (sentinel) => {
                asking = false;
                // Let go of meanwhile, or hidden before it came: not kept.
                if (!wanted || doc.visibilityState !== 'visible') {
                    letGoOf(sentinel);
                    return;
                }
                held = sentinel;
                sentinel.addEventListener(
                    'release',
                    () => {
                        if (held === sentinel) held = null;
                    },
                    { once: true },
                );
            },
            () => {
                asking = false;
            },
        );
    };
    doc.addEventListener('visibilitychange', ask);
    return {
        hold() {
            wanted = true;
            ask();
        },
        letGo() {
            wanted = false;
            if (held !== null) letGoOf(held);
            held = null;
        },
    };
}
