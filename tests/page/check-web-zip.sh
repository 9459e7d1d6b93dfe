#!/bin/sh
# Makes the zip to host from the page's build, unpacks it and compares it with
# the page's folder, file for file and byte for byte.
set -u
source_dir=$1
build_dir=$2
page_dir=$3
unpacked=$4
command -v unzip >/dev/null || { echo "unzip is missing: apt-get install unzip"; exit 1; }
. "$source_dir/tests/support/expect.sh"
expect "cpack has a web package preset" "(cd '$source_dir' && cpack --list-presets) | grep -q '\"web\"'"
rm -f "$build_dir"/*.zip
# The preset, as docs/web.md has it, on this test's own build of the page.
(cd "$source_dir" && cpack --preset web --config "$build_dir/CPackConfig.cmake" -B "$build_dir" >/dev/null) ||
    { echo "FAILED: cpack --preset web"; exit 1; }
zip=$(ls "$build_dir"/*.zip)
version=$(sed -n 's/^project(entrevers VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
expect "named entrevers-$version-web.zip ($(basename "$zip"))" "[ '$(basename "$zip")' = 'entrevers-$version-web.zip' ]"
rm -rf "$unpacked"
unzip -q "$zip" -d "$unpacked" || { echo "FAILED: unzip"; exit 1; }
top=$unpacked/entrevers-$version-web
expect "holds one folder named like the zip" "[ -d '$top' ] && [ \$(ls '$unpacked' | wc -l) -eq 1 ]"
expect "whose files are those of the page's folder, byte for byte" "diff -r '$page_dir' '$top'"
exit "$failures"
