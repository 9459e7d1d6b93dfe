// Standard output through the C runtime, the same on every platform.
#include <cstdarg>
#include <cstdio>

#include "platform.hpp"

namespace platform {

void putByte(char byte) {
    std::putchar(static_cast<unsigned char>(byte));
}

// Forwards to the C runtime's printf, which the show's formatted output is.
void print(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

void flush() {
    std::fflush(stdout);
}

}  // namespace platform
