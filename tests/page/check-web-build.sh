#!/bin/sh
# Builds the show's page with Emscripten and checks that its folder holds what
# a static server needs to play it, and nothing else.
set -u
source_dir=$1
build_dir=$2
page_dir=$3
command -v em++ >/dev/null || { echo "em++ is missing: apt-get install emscripten"; exit 1; }
[ -f "$source_dir/node_modules/@xterm/xterm/lib/xterm.js" ] ||
    { echo "xterm.js is missing: npm ci in $source_dir (apt-get install nodejs npm)"; exit 1; }
cd "$source_dir" || exit 1
rm -rf "$page_dir"
cmake --preset web -B "$build_dir" -DENTREVERS_PAGE_DIR="$page_dir" >/dev/null &&
    cmake --build "$build_dir" || { echo "the web build failed"; exit 1; }
. "$source_dir/tests/support/expect.sh"
files=$(cd "$page_dir" && ls | tr '\n' ' ')
expect "the folder holds the page, its script and style, the program and xterm.js, and nothing else ($files)" \
    "[ '$files' = 'entrevers.js entrevers.wasm index.html page.css page.js xterm.css xterm.js ' ]"
expect "the program is WebAssembly" "head -c 4 '$page_dir/entrevers.wasm' | od -An -c | grep -q 'a   s   m'"
expect "the page is in French and has a title" \
    "grep -q '<html lang=\"fr\">' '$page_dir/index.html' && grep -q '<title>.' '$page_dir/index.html'"
exit "$failures"
