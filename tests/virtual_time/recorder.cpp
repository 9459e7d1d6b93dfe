// The recording stand-in for the platform layer, linked in its place.
#include "recorder.hpp"

#include <cstdarg>
#include <cstdio>

#include "platform.hpp"

// Implements the platform functions by noting each call instead of touching a console or waiting.
// Written bytes gather in the unflushed text until a flush moves them into an entry stamped with
// the virtual clock, and sleeps only move that clock. Everything lives in one static object, so
// startRecording() has to run before each new scenario.
Recording& recording() {
    static Recording current;
    return current;
}

void startRecording() {
    recording() = Recording{};
}

std::string recordedStream() {
    std::string stream;
    for (const RecordedFlush& flush : recording().flushes) {
        stream += flush.bytes;
    }
    return stream + recording().unflushed;
}

namespace {

void append(const std::string& bytes) {
    recording().unflushed += bytes;
    recording().bytesWritten += static_cast<long long>(bytes.size());
}

void advance(long long microseconds) {
    Recording& current = recording();
    // Stored before the clock moves, so the entry holds the pause's start. A zero pause is
    // recorded too.
    current.pauses.push_back({current.clockMicroseconds, microseconds});
    if (microseconds > 0) {
        current.clockMicroseconds += microseconds;
    }
}

}  // namespace

namespace platform {

void prepareConsole() {
    ++recording().consolePreparations;
    // Zero here means that nothing was written before the latest preparation.
    recording().bytesWrittenBeforeConsolePrepared = recording().bytesWritten;
}

void putByte(char byte) {
    ++recording().putByteCalls;
    append(std::string(1, byte));
}

void print(const char* format, ...) {
    char formatted[256];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(formatted, sizeof formatted, format, arguments);
    va_end(arguments);
    append(std::string(formatted, static_cast<std::size_t>(length)));
}

void flush() {
    Recording& current = recording();
    // A flush with nothing waiting still adds an entry, with empty bytes.
    current.flushes.push_back({current.clockMicroseconds, current.unflushed});
    current.unflushed.clear();
}

void sleepMicroseconds(int microseconds) {
    advance(microseconds);
}

void sleepMilliseconds(int milliseconds) {
    // The long long factor keeps the product from overflowing an int.
    advance(milliseconds * 1000LL);
}

void sleepSeconds(int seconds) {
    advance(seconds * 1000000LL);
}

}  // namespace platform
