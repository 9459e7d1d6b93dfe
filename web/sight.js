// The first moment someone can see an element: its page in view (not a hidden
// tab) and at least half of the element inside the viewport, which, in a
// frame, is the viewport of the page on top, seen through every frame between.
// Where the browser can also tell whether the element is drawn unhidden
// (trackVisibility, in Chromium), as on a slide laid out but not yet shown,
// that must hold too.
const shareInView = 0.5;

// Calls `seen` once, at the first moment someone can see `element`.
export function whenFirstSeen(element, seen) {
    // A browser too old to tell what is in view counts the element in view.
    let inView = typeof IntersectionObserver !== 'function';
    let done = false;
    const observer = inView ? null : new IntersectionObserver((entries) => {
        const entry = entries.at(-1);
        // A share exactly at the threshold may come out a hair below it.
        inView = entry.isIntersecting && entry.intersectionRatio >= shareInView - 0.001 && entry.isVisible !== false;
        look();
    }, { threshold: shareInView, trackVisibility: true, delay: 100 });
    const look = () => {
        if (done || !inView || document.visibilityState !== 'visible') return;
        done = true;
        observer?.disconnect();
        document.removeEventListener('visibilitychange', look);
        seen();
    };
    observer?.observe(element);
    document.addEventListener('visibilitychange', look);
    look();
}
