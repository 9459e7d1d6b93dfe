// The transfer's progress bar.
#include "progress_animation.hpp"

#include "console_output.hpp"
#include "platform.hpp"

namespace {

// Builds each frame in the output buffer and flushes it whole, so that a frame reaches the
// terminal in one piece, then pauses; 99 frames take 7.92 s.
constexpr int barWidth = 50;
constexpr int lastPercent = 98;  // the transfer never completes
constexpr int framePause = 80;   // milliseconds

}  // namespace

void drawProgressFrame(int percent) {
    const int filledCells = percent / 2;
    platform::print("\r%s[", styleBoldGreen);
    for (int cell = 0; cell < barWidth; ++cell) {
        platform::print(cell < filledCells ? "#" : " ");
    }
    // Three columns keep frames equally long, so each covers the last one completely.
    platform::print("] %3d%%", percent);
}

void playProgressAnimation() {
    for (int percent = 0; percent <= lastPercent; ++percent) {
        drawProgressFrame(percent);
        platform::flush();
        sleep_ms(framePause);
    }
}
