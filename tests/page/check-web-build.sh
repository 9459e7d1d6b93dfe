#!/bin/sh
# Builds the show's page with Emscripten and checks that its folder holds what
# a static server needs to play it, with its licences, and nothing else.
set -u
source_dir=$1
build_dir=$2
page_dir=$3
command -v em++ >/dev/null || { echo "em++ is missing: apt-get install emscripten"; exit 1; }
[ -f "$source_dir/node_modules/@xterm/xterm/lib/xterm.mjs" ] && [ -x "$source_dir/node_modules/.bin/esbuild" ] &&
    [ -x "$source_dir/node_modules/.bin/eslint" ] ||
    { echo "xterm.js, esbuild or ESLint is missing: npm ci in $source_dir (apt-get install nodejs npm)"; exit 1; }
cd "$source_dir" || exit 1
rm -rf "$page_dir"
cmake --preset web -B "$build_dir" -DENTREVERS_PAGE_DIR="$page_dir" >/dev/null &&
    cmake --build "$build_dir" || { echo "the web build failed"; exit 1; }
. "$source_dir/tests/support/expect.sh"
files=$(cd "$page_dir" && LC_ALL=C ls | tr '\n' ' ')
expect "the folder holds the page and the embed, their scripts and styles, the program, xterm.js and the licences, and nothing else ($files)" \
    "[ '$files' = 'LICENSE.txt THIRD-PARTY-NOTICES.txt embed.css embed.html entrevers.js index.html page.css page.js xterm.css xterm.js ' ]"
expect "the program's script holds its WebAssembly, in base64" "grep -q \"^wasm: 'AGFzbQ\" '$page_dir/entrevers.js'"
# The program's WebAssembly, as those that play the show run it (docs/web.md): besides
# WebAssembly's first version, no proposal but those that MDN's data says they all have
# (tools/browsers.mjs wasm: today sign extension, bulk memory, non-trapping conversions,
# mutable globals and multiple values). Binaryen comes with Emscripten.
expect "Binaryen's wasm-opt is there (apt-get install binaryen)" "command -v wasm-opt"
wasm_features=$(node "$source_dir/tools/browsers.mjs" wasm) || { echo "tools/browsers.mjs could not read the browsers: $wasm_features"; exit 1; }
expect "the program's WebAssembly holds no instruction that the browsers that play lack ($wasm_features)" \
    "wasm-opt $wasm_features '$build_dir/program/entrevers.wasm' -o /dev/null"
# The oldest browsers that the scripts are built for (package.json's runs) run ES2017's
# syntax, and read them far enough to say why they cannot play: the program's script
# too, whose glue and worker esbuild does not rewrite. The regular expressions that
# they build from strings compile where the show plays. ESLint reads them so.
expect "the three scripts parse as ES2017, and the regular expressions that they build from strings compile where the show plays (ESLint)" \
    "(cd '$page_dir' && '$source_dir/node_modules/.bin/eslint' --config '$source_dir/tests/page/bundles.eslint.config.mjs' \
        xterm.js entrevers.js page.js)"
# Each page's scripts, in the order they must run (xterm.js and the program before
# the page's own), and its stylesheets, the embed's own last.
scripts='xterm.js entrevers.js page.js'
# Each page read with its tags on one line, however a formatter laid them out (Prettier
# splits a long tag's attributes over lines, and closes a void element with />).
flat=$build_dir/flat-page.html
for page in index.html embed.html; do
    tr -s ' \n' '  ' < "$page_dir/$page" > "$flat"
    expect "$page is in French, with a title and a description" \
        "grep -q '<html lang=\"fr\">' '$flat' && grep -q '<title>.' '$flat' &&
         grep -Eq '<meta name=\"description\" content=\"[^\"]{50,}\" ?/?>' '$flat'"
    case $page in
    index.html) stylesheets='xterm.css page.css' ;;
    embed.html) stylesheets='xterm.css page.css embed.css' ;;
    esac
    # Every tag counted, however many share a line, and every address listed.
    named_scripts=$(grep -o '<script [^>]*src="[^"]*"' "$flat" | sed 's/.*src="\([^"]*\)"/\1/' | tr '\n' ' ')
    named_stylesheets=$(grep -o '<link rel="stylesheet" href="[^"]*"' "$flat" | sed 's/.*href="\([^"]*\)"/\1/' |
        tr '\n' ' ')
    script_tags=$(grep -o '<script' "$flat" | wc -l)
    stylesheet_links=$(grep -o 'rel="stylesheet"' "$flat" | wc -l)
    expect "$page names its three scripts, $scripts, in that order, and no other ($named_scripts; $script_tags <script> tags)" \
        "[ '$named_scripts' = '$scripts ' ] && [ $script_tags -eq 3 ]"
    expect "$page names its stylesheets, $stylesheets, and no other ($named_stylesheets; $stylesheet_links links)" \
        "[ '$named_stylesheets' = '$stylesheets ' ] && [ $stylesheet_links -eq \$(echo $stylesheets | wc -w) ]"
    named="$named_scripts $named_stylesheets"
    for file in $named; do
        expect "$page's $file is in the folder" "[ -f '$page_dir/$file' ]"
    done
    expect "$page's scripts wait for it to be drawn (defer)" "! grep -o '<script[^>]*>' '$flat' | grep -v -q ' defer>'"
done
expect "the two pages have titles of their own" \
    "[ \"\$(grep -o '<title>[^<]*' '$page_dir/index.html')\" != \"\$(grep -o '<title>[^<]*' '$page_dir/embed.html')\" ]"
expect "the embed links to the full page, in a new tab" \
    "tr -s ' \n' '  ' < '$page_dir/embed.html' | grep -q '<a [^>]*href=\"index.html\" target=\"_blank\"'"
expect "the project's licence is the MIT licence of LICENSE" "cmp -s '$source_dir/LICENSE' '$page_dir/LICENSE.txt'"
notices=$page_dir/THIRD-PARTY-NOTICES.txt
# Perl, which every Debian system has, looks for the whole licence, not a line of it.
expect "the notices hold xterm.js's licence word for word" \
    "perl -0777 -e 'open my \$l, q(<), shift; open my \$n, q(<), shift; my \$licence = <\$l>; my \$notices = <\$n>;
                   exit !(length(\$licence) > 500 && index(\$notices, \$licence) >= 0)' \
         '$source_dir/node_modules/@xterm/xterm/LICENSE' '$notices'"
expect "the notices hold Emscripten's and musl's licences" \
    "grep -q 'The Emscripten Authors' '$notices' && grep -q 'Rich Felker' '$notices' &&
     [ \$(grep -c 'Permission is hereby granted' '$notices') -ge 3 ]"
expect "the page links to both licences" \
    "grep -q 'href=\"LICENSE.txt\"' '$page_dir/index.html' && grep -q 'href=\"THIRD-PARTY-NOTICES.txt\"' '$page_dir/index.html'"
exit "$failures"
