// The terminal takes no input: the show reads none. xterm.js keeps a textarea
// for typing, in the tab order and focused by a click on the terminal, where it
// would hold Tab, Escape and other keys; here nothing of the terminal can have
// the keyboard's focus, so Tab goes past it as past a picture.
export function keepOutOfTheKeyboard(terminal) {
    const input = terminal.textarea;
    if (!input) return;
    input.tabIndex = -1;
    // Neither a click nor xterm.js's own focus() can focus a disabled textarea.
    input.disabled = true;
    input.setAttribute('aria-hidden', 'true');
    input.setAttribute('aria-label', 'Saisie du terminal, inutilisée : le spectacle ne lit rien');
}
