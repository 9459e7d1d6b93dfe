// Tells a screen reader the show's lines, each once it is complete. The bytes
// that the program hands over are read as a terminal reads them: a carriage
// return goes back to the start of the line, a style sequence is no text, and a
// line feed ends the line, which is then added to a polite live region. The
// bar's line is told as its percentage, not as its cells.
const barLine = /^\[[# ]*\]\s*(\d+)%$/;

// Reads the bytes handed over as a terminal does, and calls `tell(text)` with
// each line once its line feed has come, blank lines left out, the bar as its
// percentage. Returns { write(bytes), reset() }.
export function createLineReader(tell) {
    let decoder = new TextDecoder();
    let line = []; // the current line's characters, as the cursor left them
    let column = 0;
    let inSequence = false; // inside an escape sequence, up to its final letter

    function read(character) {
        if (inSequence) {
            inSequence = !/[@-~]/.test(character) || character === '[';
        } else if (character === '\x1b') {
            inSequence = true;
        } else if (character === '\r') {
            column = 0;
        } else if (character === '\n') {
            const text = line.join('').trimEnd();
            const bar = barLine.exec(text);
            if (text !== '') tell(bar ? `Transfert : ${Number(bar[1])} %` : text);
            line = [];
            column = 0;
        } else {
            line[column] = character;
            column += 1;
        }
    }

    return {
        write(bytes) {
            // A letter of two bytes may come in two hand-overs: the decoder waits for the second.
            for (const character of decoder.decode(bytes, { stream: true })) read(character);
        },
        reset() {
            decoder = new TextDecoder();
            line = [];
            column = 0;
            inSequence = false;
        },
    };
}

// `region` is the live region; returns { write(bytes), reset() }.
export function createNarrator(region) {
    const reader = createLineReader((text) => {
        const told = document.createElement('p');
        told.textContent = text;
        region.append(told);
    });
    return {
        write: reader.write,
        reset() {
            region.replaceChildren();
            reader.reset();
        },
    };
}
