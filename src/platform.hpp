// The few services the show asks of the operating system and the C runtime:
// preparing the console, standard output and blocking pauses. Everything else
// in the program goes through these, so tests can link a recorder in their place.
#pragma once

namespace platform {

// Makes the console render UTF-8 and keeps a vanished reader from ending the run.
// Called once, before anything is written. Nothing is restored at exit.
void prepareConsole();

// Appends one byte to standard output (putchar); bytes above 0x7F go out unchanged.
void putByte(char byte);

// Appends formatted text to standard output (printf); reaches the terminal at the next flush.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void print(const char* format, ...);

// Hands everything written so far to the operating system (fflush).
void flush();

// Blocking pauses of the calling thread. A length of 0 or less returns at once.
void sleepMicroseconds(int microseconds);
void sleepMilliseconds(int milliseconds);
void sleepSeconds(int seconds);

}  // namespace platform
