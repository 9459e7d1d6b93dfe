// The first moment someone can see an element: its page in view (not a hidden
// tab) and at least half of the element inside the viewport, which, in a
// frame, is the viewport of the page on top, seen through every frame between.
// Chromium's trackVisibility, which would also tell an element drawn unhidden
// from one on a slide laid out but not yet shown, is not asked: in a frame from
// the same site as its page it says "not visible" for good when the frame sits
// at some fractions of a pixel, so a show in full view would never start.
const shareInView = 0.5;

// Calls `seen` once, at the first moment from now on that someone can see
// `element`; `unseen`, if given, once, as soon as it is known that no one can yet.
// Aborting `signal` stops watching, and leaves no listener or observer behind.
export function whenFirstSeen(element, seen, { signal, unseen } = {}) {
    // A browser too old to tell what is in view counts the element in view.
    let inView = typeof IntersectionObserver !== 'function';
    let observed = inView;
    let done = false;
    const observer = inView
        ? null
        : new IntersectionObserver(
              (entries) => {
                  const entry = entries[entries.length - 1];
                  // A share exactly at the threshold may come out a hair below it.
                  inView = entry.isIntersecting && entry.intersectionRatio >= shareInView - 0.001;
                  observed = true;
                  look();
              },
              { threshold: shareInView },
          );
    const stop = () => {
        done = true;
        observer?.disconnect();
        document.removeEventListener('visibilitychange', look);
        signal?.removeEventListener('abort', stop);
    };
    const look = () => {
        if (done) return;
        if (inView && document.visibilityState === 'visible') {
            stop();
            seen();
        } else if (unseen && (observed || document.visibilityState !== 'visible')) {
            const tell = unseen;
            unseen = null;
            tell();
        }
    };
    if (signal?.aborted) return;
    signal?.addEventListener('abort', stop);
    observer?.observe(element);
    document.addEventListener('visibilitychange', look);
    look();
}
