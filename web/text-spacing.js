// A visitor's own text spacing (letters 0.12 em apart, lines 1.5 ems high, as
// WCAG's text-spacing criterion asks a page to bear), set by their stylesheet or
// an extension over the page's own. The terminal's cells make room for it, as a
// terminal set to wider letters or taller lines would, so that no letter of a row
// falls outside the terminal. A space between words is a cell of its own and
// stays one cell wide (page.css). xterm.js spaces each row's letters so that each
// fills its cell, an inline style that the visitor's, set with !important, would
// override: it is made as important (keepTheRowsSpacing), and xterm.js's measures
// of a letter are kept from the visitor's spacing (page.css), so that its cells
// and its letters agree.

// A hidden element that the visitor's styles reach as they reach the terminal's
// text, whose box grows with its letters' and lines' spacing.
function createProbe() {
    const box = document.createElement('div');
    box.className = 'spacing-probe';
    box.setAttribute('aria-hidden', 'true');
    const text = document.createElement('span');
    text.append('xx', document.createElement('br'), 'xx');
    box.append(text);
    document.getElementById('stage').append(box);
    return text;
}

// The extra spacing that the page's styles now give text, in ems of its size:
// { letters, lines }, each 0 where they give none (letters as the font sets them,
// lines no taller than a terminal's cell already is).
function readSpacing(probe) {
    const style = getComputedStyle(probe);
    const size = parseFloat(style.fontSize);
    const letters = parseFloat(style.letterSpacing);
    const lines = parseFloat(style.lineHeight);
    return {
        letters: Number.isFinite(letters) && letters > 0 ? letters / size : 0,
        lines: Number.isFinite(lines) ? lines / size : 0,
    };
}

// Calls `changed()` whenever the visitor's spacing changes; returns read(), which
// resolves to the spacing now.
export function watchTextSpacing(changed) {
    const probe = createProbe();
    let size = null;
    new ResizeObserver(([entry]) => {
        const now = `${entry.contentRect.width}×${entry.contentRect.height}`;
        if (size !== null && now !== size) changed();
        size = now;
    }).observe(probe);
    return () => readSpacing(probe);
}

// Makes xterm.js's spacing of the letters of `rows` (its .xterm-rows) important,
// each time it sets it.
export function keepTheRowsSpacing(rows) {
    const raise = () => {
        const value = rows.style.getPropertyValue('letter-spacing');
        if (value && rows.style.getPropertyPriority('letter-spacing') !== 'important') {
            rows.style.setProperty('letter-spacing', value, 'important');
        }
    };
    new MutationObserver(raise).observe(rows, { attributes: true, attributeFilter: ['style'] });
    raise();
}
