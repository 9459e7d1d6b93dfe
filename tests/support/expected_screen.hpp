// What a person sees when the show is over, written out by hand line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_screen.hpp"

namespace expected {

// Holds the final picture of the show as a table of rows and checks an emulated screen against it.
// expectFinalScreen walks the table, comparing each row's text and then the style of its written
// cells, and afterwards requires the remaining rows to be empty and the cursor and pen to stand
// where the script's last steps leave them. One bold flag and one colour serve a whole row, so a
// row of mixed styles cannot be expressed.
struct ScreenLine {
    const char* text;
    bool bold;
    Colour foreground;
};

// The first 20 lines of an 80x24 terminal after the show; the cursor then stands at the start of line 21.
inline const std::vector<ScreenLine>& finalScreen() {
    // Bold begins with the bar, whose frames set 1;32. The 31 after it changes the colour alone,
    // so the rows stay bold until the reset sent before "point zéro instable".
    static const std::vector<ScreenLine> lines = {
        {"Initialisation...", false, Colour::Default},
        {"", false, Colour::Default},
        {"Transport en cours...", false, Colour::Blue},
        {"Transfert vers un autre multivers \303\240 : ", false, Colour::Blue},
        {"[################################################# ]  98%", true, Colour::Green},
        {"Erreur !", true, Colour::Red},
        {"Erreur !", true, Colour::Red},
        {"", false, Colour::Default},
        {"Transport sujet 0 \303\251chou\303\251", true, Colour::Red},
        {"", false, Colour::Default},
        {"Code erreur : Mezorans anomalie 0", true, Colour::Red},
        {"", false, Colour::Default},
        {"Erreur Critique", true, Colour::Red},
        {"", false, Colour::Default},
        {"point z\303\251ro instable", false, Colour::Red},
        {"", false, Colour::Default},
        {"Lancement du Protocole 0", false, Colour::Red},
        {"", false, Colour::Default},
        {"Transport du sujet vers l'entrevers", false, Colour::Blue},
        {"", false, Colour::Default},
    };
    return lines;
}

inline const char* describe(Colour colour) {
    switch (colour) {
        case Colour::Default: return "default";
        case Colour::Red: return "red";
        case Colour::Green: return "green";
        case Colour::Blue: return "blue";
    }
    // Reachable, because colourOf casts whatever palette index a cell holds: yellow, index 3, ends
    // up here and fails the comparison.
    return "another colour";
}

// Every line's text, and the boldness and colour of each of its cells.
inline void expectFinalScreen(const TerminalScreen& screen) {
    const std::vector<ScreenLine>& lines = finalScreen();
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const ScreenLine& wanted = lines[static_cast<std::size_t>(row)];
        EXPECT_EQ(screen.line(row), wanted.text) << "line " << row + 1;
        for (int column = 0; column < screen.columns; ++column) {
            const Cell cell = screen.cell(row, column);
            // An unwritten cell has empty text and ends the row's style check, so blank rows check
            // none. A typed space has the text " " and is still judged.
            if (cell.text.empty()) break;
            EXPECT_EQ(cell.bold, wanted.bold) << "line " << row + 1 << ", column " << column + 1;
            // The std::string on one side makes this compare contents, not pointers.
            EXPECT_EQ(describe(cell.foreground), std::string(describe(wanted.foreground)))
                << "line " << row + 1 << ", column " << column + 1;
        }
    }
    for (int row = static_cast<int>(lines.size()); row < screen.rows; ++row) {
        EXPECT_EQ(screen.line(row), "") << "line " << row + 1;
    }
    EXPECT_EQ(screen.cursorRow(), 20) << "the cursor ends at the start of line 21";
    EXPECT_EQ(screen.cursorColumn(), 0);
    EXPECT_FALSE(screen.pen().bold) << "the terminal is left not bold";
    EXPECT_EQ(describe(screen.pen().foreground), std::string("blue")) << "the terminal is left blue";
}

}  // namespace expected
