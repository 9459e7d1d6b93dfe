// Paced output: the typewriter, the pauses and the styles the show is drawn with.
#pragma once

// ANSI SGR sequences. Each attribute holds until another sequence changes it.
inline constexpr char styleReset[] = "\033[0m";  // default colour, bold off
inline constexpr char styleBlue[] = "\033[34m";  // bold left as it is
inline constexpr char styleRed[] = "\033[31m";   // bold left as it is
inline constexpr char styleBold[] = "\033[1m";   // colour left as it is
inline constexpr char styleBoldGreen[] = "\033[1;32m";

// Per-byte pauses of the typewriter, in microseconds.
inline constexpr int typingPause = 100000;
inline constexpr int ellipsisPause = 1000000;

// Prepares the console for UTF-8 text; the first thing the show does.
void prepareConsole();

// Writes a NUL-terminated text one byte at a time, flushing each byte and then
// pausing for pauseMicroseconds, the last byte included. A two-byte letter
// costs two pauses; an empty text writes nothing and does not pause.
void slowPrint(const char* text, int pauseMicroseconds);

// Blocks for the given number of milliseconds.
void sleep_ms(int milliseconds);

// Blocks for the given number of whole seconds.
void sleepSeconds(int seconds);

// Writes a style sequence; it reaches the terminal with the next flushed byte.
void setStyle(const char* sequence);
