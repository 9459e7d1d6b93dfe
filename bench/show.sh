#!/bin/bash
# The show as a straightforward shell script would play it, for the pacing benchmark.
export LC_ALL=C  # one byte at a time, "à" and "é" included

type_out() {  # text, pause after every byte
    local text=$1 i
    for ((i = 0; i < ${#text}; i++)); do
        printf '%s' "${text:i:1}"
        sleep "$2"
    done
}

sleep 10
printf '\033[0m'
type_out "Initialisation" 0.1
type_out "..." 1
printf '\033[34m'
type_out $'\n\nTransport en cours' 0.1
type_out "..." 1
printf '\033[34m'
type_out $'\nTransfert vers un autre multivers \xc3\xa0 : \n' 0.1
for ((percent = 0; percent < 99; percent++)); do
    filled=$((percent / 2))
    bar=$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((50 - filled)) '')
    printf '\r\033[1;32m[%s] %3d%%' "$bar" "$percent"
    sleep 0.08
done
printf '\033[31m'
type_out $'\nErreur !\n' 0.1
type_out $'Erreur !\n\n' 0.1
type_out $'Transport sujet 0 \xc3\xa9chou\xc3\xa9\n\n' 0.1
type_out $'Code erreur : Mezorans anomalie 0\n\n' 0.1
printf '\033[1m'
type_out $'Erreur Critique\n\n' 0.1
printf '\033[0m\033[31m'
type_out $'point z\xc3\xa9ro instable\n\n' 0.1
type_out $'Lancement du Protocole 0\n\n' 0.1
printf '\033[34m'
type_out $'Transport du sujet vers l\'entrevers\n\n' 0.1
sleep 3
