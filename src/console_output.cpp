// Paced output over standard output, through the platform layer.
#include "console_output.hpp"

#include "platform.hpp"

// Turns the show's steps into platform calls; a style stays buffered until slowPrint flushes the
// next byte, so both leave together.
void prepareConsole() {
    platform::prepareConsole();
}

void slowPrint(const char* text, int pauseMicroseconds) {
    for (const char* byte = text; *byte != '\0'; ++byte) {
        platform::putByte(*byte);
        platform::flush();
        platform::sleepMicroseconds(pauseMicroseconds);
    }
}

void sleep_ms(int milliseconds) {
    platform::sleepMilliseconds(milliseconds);
}

void sleepSeconds(int seconds) {
    platform::sleepSeconds(seconds);
}

void setStyle(const char* sequence) {
    // Passed as an argument, so a '%' in it would be printed as it is.
    platform::print("%s", sequence);
}
