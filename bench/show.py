#!/usr/bin/env python3
"""The show as a straightforward Python script would play it, for the pacing benchmark.

SCRIPT is also what the benchmark times every contender against.
"""
import sys
import time

# (style, text, pause after every byte in seconds); a None text is a bare pause.
SCRIPT = [
    ("", None, 10.0),
    ("\033[0m", "Initialisation", 0.1),
    ("", "...", 1.0),
    ("\033[34m", "\n\nTransport en cours", 0.1),
    ("", "...", 1.0),
    ("\033[34m", "\nTransfert vers un autre multivers à : \n", 0.1),
    ("", "BAR", 0.08),
    ("\033[31m", "\nErreur !\n", 0.1),
    ("", "Erreur !\n\n", 0.1),
    ("", "Transport sujet 0 échoué\n\n", 0.1),
    ("", "Code erreur : Mezorans anomalie 0\n\n", 0.1),
    ("\033[1m", "Erreur Critique\n\n", 0.1),
    ("\033[0m\033[31m", "point zéro instable\n\n", 0.1),
    ("", "Lancement du Protocole 0\n\n", 0.1),
    ("\033[34m", "Transport du sujet vers l'entrevers\n\n", 0.1),
    ("", None, 3.0),
]


def frame(percent):
    filled = percent // 2
    return "\r\033[1;32m[" + "#" * filled + " " * (50 - filled) + "] %3d%%" % percent


def main():
    out = sys.stdout.buffer
    for style, text, pause in SCRIPT:
        if text is None:
            time.sleep(pause)
            continue
        out.write(style.encode())
        if text == "BAR":
            for percent in range(99):
                out.write(frame(percent).encode())
                out.flush()
                time.sleep(pause)
            continue
        for byte in text.encode():
            out.write(bytes([byte]))
            out.flush()
            time.sleep(pause)


if __name__ == "__main__":
    main()
