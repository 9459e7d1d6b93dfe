#!/bin/sh
# Remakes docs/entrevers.svg, the README's picture, from a recording of a real
# run of the release build. Pauses longer than 2 s are shortened to 2 s in the
# picture, so the opening silence does not look like a broken image. The
# template (docs/picture-template.svg) gives it a dark background and a palette
# in which the show's green, red and blue, bold or not, keep their hues.
# Needs Debian's asciinema and termtosvg.
set -eu
cd "$(dirname "$0")/.."
for tool in asciinema termtosvg; do
    command -v $tool >/dev/null || { echo "$tool is missing: apt-get install $tool"; exit 1; }
done
cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
cast=$(mktemp --suffix=.cast)
trap 'rm -f "$cast"' EXIT
TERM=xterm-256color asciinema rec --quiet --overwrite --cols 80 --rows 21 --idle-time-limit 2 \
    --command build/release/entrevers "$cast" </dev/null
termtosvg render "$cast" docs/entrevers.svg --min-frame-duration 40 --loop-delay 5000 \
    --template docs/picture-template.svg
