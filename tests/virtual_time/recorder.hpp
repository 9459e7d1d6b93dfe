// A stand-in for the platform layer: a virtual clock and a record of every
// flush with its time and its bytes, so the whole show plays in milliseconds.
#pragma once

#include <string>
#include <vector>

struct RecordedFlush {
    long long atMicroseconds;
    std::string bytes;
};

struct RecordedPause {
    long long atMicroseconds;  // when the pause began
    long long microseconds;
};

struct Recording {
    long long clockMicroseconds = 0;
    std::string unflushed;
    std::vector<RecordedFlush> flushes;
    std::vector<RecordedPause> pauses;
    int putByteCalls = 0;
    int consolePreparations = 0;
    long long bytesWrittenBeforeConsolePrepared = 0;
    long long bytesWritten = 0;
};

// The recording that the stand-in platform writes to; startRecording() clears it.
Recording& recording();
void startRecording();

// Everything written so far, flushed or not, in order.
std::string recordedStream();
