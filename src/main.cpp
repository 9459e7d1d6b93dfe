// entrevers: the staged transport of a subject to another multiverse, and its failure.
#include "console_output.hpp"
#include "progress_animation.hpp"

// Plays the script from top to bottom in about 52.9 s: 13 s of opening and closing silence, 32 s
// of typing and 7.9 s of progress bar. Styles carry over from one text to the next until another
// call changes them.
int main() {
    prepareConsole();
    sleepSeconds(10);
    setStyle(styleReset);
    slowPrint("Initialisation", typingPause);
    slowPrint("...", ellipsisPause);
    setStyle(styleBlue);
    slowPrint("\n\nTransport en cours", typingPause);
    slowPrint("...", ellipsisPause);
    setStyle(styleBlue);
    slowPrint("\nTransfert vers un autre multivers à : \n", typingPause);
    playProgressAnimation();
    setStyle(styleRed);
    slowPrint("\nErreur !\n", typingPause);
    slowPrint("Erreur !\n\n", typingPause);
    slowPrint("Transport sujet 0 échoué\n\n", typingPause);
    slowPrint("Code erreur : Mezorans anomalie 0\n\n", typingPause);
    setStyle(styleBold);
    slowPrint("Erreur Critique\n\n", typingPause);
    // Red alone would keep the bold set above, so the reset comes first; both sequences go out
    // with the 'p'.
    setStyle(styleReset);
    setStyle(styleRed);
    slowPrint("point zéro instable\n\n", typingPause);
    slowPrint("Lancement du Protocole 0\n\n", typingPause);
    setStyle(styleBlue);
    slowPrint("Transport du sujet vers l'entrevers\n\n", typingPause);
    sleepSeconds(3);
    return 0;
}
