// Prints the hand-written show and final screen as JSON, for the page's tests,
// which run in a browser and compare against the same tables as the rest.
#include <cstdio>
#include <string>

#include "expected_screen.hpp"
#include "expected_show.hpp"

namespace {

// Joins the expected tables into one JSON object on standard output. main adds the total length,
// the timed writes, the bar's frames and the final rows to a single string and prints it at the
// end. Writes go through bytesOf as arrays of numbers, while frames and screen text, which hold
// whole characters, go through quoted as strings.
std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (const char byte : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the < 0x20
        // test; as unsigned it is 195 and is kept.
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += byte;
        } else if (code < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            json += escape;
        } else {
            json += byte;  // UTF-8 passes through
        }
    }
    return json + "\"";
}

// Numbers, because a write can hold half a character: é is typed as two writes, [195] and [169],
// and neither is valid UTF-8 by itself.
std::string bytesOf(const std::string& text) {
    std::string json = "[";
    for (std::size_t index = 0; index < text.size(); ++index) {
        json += (index > 0 ? "," : "") + std::to_string(static_cast<unsigned char>(text[index]));
    }
    return json + "]";
}

}  // namespace

int main() {
    std::string json = "{\"totalMillis\":" + std::to_string(expected::totalMillis) + ",\"writes\":[";
    const std::vector<expected::Write> writes = expected::writes();
    for (std::size_t index = 0; index < writes.size(); ++index) {
        json += std::string(index > 0 ? "," : "") + "{\"at\":" + std::to_string(writes[index].atMillis) +
                ",\"bytes\":" + bytesOf(writes[index].bytes) + "}";
    }
    json += "],\"frames\":[";
    for (int percent = 0; percent < expected::frameCount; ++percent) {
        json += (percent > 0 ? "," : "") + quoted(expected::frame(percent));
    }
    json += "],\"finalScreen\":[";
    const std::vector<expected::ScreenLine>& lines = expected::finalScreen();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        json += std::string(index > 0 ? "," : "") + "{\"text\":" + quoted(lines[index].text) +
                ",\"bold\":" + (lines[index].bold ? "true" : "false") +
                ",\"colour\":" + std::to_string(static_cast<int>(lines[index].foreground)) + "}";
    }
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
