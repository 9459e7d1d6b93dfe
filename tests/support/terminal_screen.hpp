// A real terminal emulator (libvterm) that the show's bytes are fed into, to
// see what a person would see: the text, boldness and colour of every cell.
#pragma once

#include <string>

struct VTerm;

// Colours as the show uses them; the numbers are the ANSI palette's.
enum class Colour { Default = -1, Red = 1, Green = 2, Blue = 4 };

struct Cell {
    std::string text;  // the character in UTF-8, "" for a cell nothing was written to
    bool bold;
    Colour foreground;
};

struct Pen {
    bool bold;
    Colour foreground;
};

struct TerminalScreen {
    TerminalScreen(int rows, int columns);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Shows bytes as a program writes them; line feeds start a new line, as
    // the terminal driver's default output processing makes them.
    void feed(const std::string& bytes);
    Cell cell(int row, int column) const;
    // The row's characters, up to the last cell that was written to.
    std::string line(int row) const;
    int cursorRow() const;
    int cursorColumn() const;
    // The attributes the next character would be drawn with.
    Pen pen() const;

    int rows;
    int columns;
    VTerm* terminal;
};
