// Room in the line of controls for the largest of an element's wordings, so
// that new words move nothing: the status line and the show's button change
// their words as the show goes, and a line of controls that grew or shrank with
// them would refit the terminal (fit.js) in a frame or in full screen, its text
// jumping at each run's start, at its typing and in a loop's hold. Each wording
// is laid in the element's place, in the same room (page.css), unseen, unheard
// and out of the keyboard's way: the room is as wide and as tall as the largest
// of them at the width there is, whatever the visitor's text spacing.

// Puts `element` in a room, `${element.id}-room`, that holds a copy of it with
// each of `wordings`; returns the room.
export function holdRoomForWords(element, wordings) {
    const room = document.createElement('div');
    room.className = 'word-room';
    room.id = `${element.id}-room`;
    element.replaceWith(room);
    room.append(element);
    for (const words of wordings) {
        // The same element, so that the same styles size it: a paragraph's spacing, a button's border.
        const copy = document.createElement(element.localName);
        copy.className = 'word-room-copy';
        copy.setAttribute('aria-hidden', 'true');
        if (element.localName === 'button') {
            copy.type = 'button';
            copy.disabled = true;
            copy.tabIndex = -1;
        }
        copy.textContent = words;
        room.append(copy);
    }
    return room;
}
