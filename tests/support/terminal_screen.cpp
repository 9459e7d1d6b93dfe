// The libvterm-backed screen.
#include "terminal_screen.hpp"

#include <vterm.h>

namespace {

// Wraps a libvterm terminal so that the bytes fed to it can be read back as cells, lines, cursor
// and pen. feed changes the terminal; the reading methods ask it afresh on every call, so they
// reflect what has been fed so far. Cells come from libvterm's screen layer, cursor and pen from
// its state layer, and colourOf brings the colours of both to one enum.
Colour colourOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour)) return Colour::Default;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return static_cast<Colour>(colour.indexed.idx);
    return static_cast<Colour>(-2);  // a colour the show never sets
}

// Covers characters up to U+FFFF. For é, 0xE9, the two-byte branch gives 0xC0 | 3 and 0x80 | 0x29,
// that is \303\251.
void appendUtf8(std::string& text, uint32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace

TerminalScreen::TerminalScreen(int rowCount, int columnCount)
    : rows(rowCount), columns(columnCount), terminal(vterm_new(rowCount, columnCount)) {
    vterm_set_utf8(terminal, 1);
    VTermState* state = vterm_obtain_state(terminal);
    // Otherwise bold would turn red, index 1, into bright red, index 9, which matches no named
    // Colour.
    vterm_state_set_bold_highbright(state, 0);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);
}

TerminalScreen::~TerminalScreen() {
    vterm_free(terminal);
}

void TerminalScreen::feed(const std::string& bytes) {
    std::string translated;
    for (const char byte : bytes) {
        // No terminal driver stands in between, and a bare line feed would move down without
        // returning to column 0.
        if (byte == '\n') translated += '\r';
        translated += byte;
    }
    vterm_input_write(terminal, translated.data(), translated.size());
    vterm_screen_flush_damage(vterm_obtain_screen(terminal));
}

Cell TerminalScreen::cell(int row, int column) const {
    VTermScreenCell screenCell{};
    vterm_screen_get_cell(vterm_obtain_screen(terminal), VTermPos{row, column}, &screenCell);
    Cell result{"", screenCell.attrs.bold != 0, colourOf(screenCell.fg)};
    for (int index = 0; index < VTERM_MAX_CHARS_PER_CELL && screenCell.chars[index] != 0; ++index) {
        appendUtf8(result.text, screenCell.chars[index]);
    }
    return result;
}

std::string TerminalScreen::line(int row) const {
    int end = columns;
    while (end > 0 && cell(row, end - 1).text.empty()) --end;
    std::string text;
    for (int column = 0; column < end; ++column) {
        const std::string character = cell(row, column).text;
        // Unwritten cells inside the row become spaces. Those at the end were cut above, while a
        // written trailing space counts as text and stays.
        text += character.empty() ? " " : character;
    }
    return text;
}

int TerminalScreen::cursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
    return position.row;
}

int TerminalScreen::cursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
    return position.col;
}

// Read from the state, because no cell holds the style of a character not yet written.
Pen TerminalScreen::pen() const {
    VTermState* state = vterm_obtain_state(terminal);
    VTermValue bold{};
    VTermValue foreground{};
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &foreground);
    return Pen{bold.boolean != 0, colourOf(foreground.color)};
}
