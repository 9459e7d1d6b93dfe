// What a page that frames the show may ask of it, as presentation frameworks
// ask of the frames on their slides (reveal.js posts these when a slide is shown
// and left): the plain strings "slide:start" and "slide:stop", from the frame's
// parent. Every other message, from there or elsewhere, is not the show's.
export function listenToHost({ start, stop }) {
    if (window.parent === window) return;
    window.addEventListener('message', (event) => {
        if (event.source !== window.parent) return;
        if (event.data === 'slide:start') start();
        else if (event.data === 'slide:stop') stop();
    });
}
