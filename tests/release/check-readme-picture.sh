#!/bin/sh
# The README shows the show as an animated SVG, recorded from a real run.
set -u
source_dir=$1
picture=$source_dir/docs/entrevers.svg
grep -q '(docs/entrevers.svg)' "$source_dir/README.md" || { echo "FAILED: the README shows no docs/entrevers.svg"; exit 1; }
[ -s "$picture" ] || { echo "FAILED: $picture is missing; remake it with docs/make-picture.sh"; exit 1; }
head -c 4096 "$picture" | grep -q '<svg' || { echo "FAILED: $picture is not an SVG"; exit 1; }
grep -q '@keyframes' "$picture" || { echo "FAILED: $picture is not animated"; exit 1; }
for text in 'Initialisation' 'Erreur Critique' '98%' 'Lancement du Protocole 0'; do
    grep -q "$text" "$picture" || { echo "FAILED: the picture never shows '$text'"; exit 1; }
done
echo "ok: animated picture of the whole show"
