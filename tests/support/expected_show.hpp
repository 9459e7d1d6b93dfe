// The show as its script reads, written out by hand: every style, every typed
// text with its pause after each byte, and the bar's frames. The tests compare
// what the program does against this, never against the program's own output.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace expected {

enum class Action { Wait, Style, Type, ProgressBar };

struct Step {
    Action action;
    const char* text;       // the style sequence or the typed text
    long long pauseMillis;  // Wait: the whole pause; Type: after every byte
};

inline const std::vector<Step>& script() {
    static const std::vector<Step> steps = {
        {Action::Wait, "", 10000},
        {Action::Style, "\033[0m", 0},
        {Action::Type, "Initialisation", 100},
        {Action::Type, "...", 1000},
        {Action::Style, "\033[34m", 0},
        {Action::Type, "\n\nTransport en cours", 100},
        {Action::Type, "...", 1000},
        {Action::Style, "\033[34m", 0},
        {Action::Type, "\nTransfert vers un autre multivers \303\240 : \n", 100},
        {Action::ProgressBar, "", 80},
        {Action::Style, "\033[31m", 0},
        {Action::Type, "\nErreur !\n", 100},
        {Action::Type, "Erreur !\n\n", 100},
        {Action::Type, "Transport sujet 0 \303\251chou\303\251\n\n", 100},
        {Action::Type, "Code erreur : Mezorans anomalie 0\n\n", 100},
        {Action::Style, "\033[1m", 0},
        {Action::Type, "Erreur Critique\n\n", 100},
        {Action::Style, "\033[0m", 0},
        {Action::Style, "\033[31m", 0},
        {Action::Type, "point z\303\251ro instable\n\n", 100},
        {Action::Type, "Lancement du Protocole 0\n\n", 100},
        {Action::Style, "\033[34m", 0},
        {Action::Type, "Transport du sujet vers l'entrevers\n\n", 100},
        {Action::Wait, "", 3000},
    };
    return steps;
}

inline constexpr int frameCount = 99;  // 0 % to 98 %
inline constexpr long long totalMillis = 52920;
inline constexpr std::size_t totalBytes = 6738;
inline constexpr int writeCount = 365;  // 266 typed bytes and 99 frames

// The bar's frame for one percentage: 50 cells, one '#' per two percent.
inline std::string frame(int percent) {
    const std::size_t filled = static_cast<std::size_t>(percent / 2);
    char number[8];
    std::snprintf(number, sizeof number, "%3d", percent);
    return "\r\033[1;32m[" + std::string(filled, '#') + std::string(50 - filled, ' ') + "] " + number + "%";
}

// One write of the show: the bytes that reach the terminal together, and when.
struct Write {
    long long atMillis;
    std::string bytes;
};

// Every write in order; a style sequence travels with the byte or frame after it.
inline std::vector<Write> writes() {
    std::vector<Write> result;
    long long clock = 0;
    std::string pendingStyle;
    for (const Step& step : script()) {
        switch (step.action) {
            case Action::Wait: clock += step.pauseMillis; break;
            case Action::Style: pendingStyle += step.text; break;
            case Action::Type:
                for (const char* byte = step.text; *byte != '\0'; ++byte) {
                    result.push_back({clock, pendingStyle + *byte});
                    pendingStyle.clear();
                    clock += step.pauseMillis;
                }
                break;
            case Action::ProgressBar:
                for (int percent = 0; percent < frameCount; ++percent) {
                    result.push_back({clock, pendingStyle + frame(percent)});
                    pendingStyle.clear();
                    clock += step.pauseMillis;
                }
                break;
        }
    }
    return result;
}

// The whole byte stream of one run.
inline std::string stream() {
    std::string result;
    for (const Write& write : writes()) {
        result += write.bytes;
    }
    return result;
}

}  // namespace expected
