// The transfer's progress bar: one bold green line that climbs from 0 % to 98 %.
#pragma once

// Draws the 99 frames, 0 % to 98 %, over each other on the current line, 80 ms
// apart. Writes no line feed and leaves bold green in force.
void playProgressAnimation();

// Draws the frame for one percentage: "\r", bold green, "[", 50 cells of which
// percent / 2 are '#', "]", and the percentage in three columns with '%'.
void drawProgressFrame(int percent);
