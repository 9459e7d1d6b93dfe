#!/bin/sh
# The release's first configure, in a tree of its own, says no warning: a newcomer's
# first `cmake --workflow --preset dist` shows none.
set -u
source_dir=$1
tree=$2
rm -rf "$tree"
output=$(cd "$source_dir" && cmake --preset dist -B "$tree" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || { echo "FAILED: the dist preset did not configure"; exit 1; }
if printf '%s\n' "$output" | grep -q 'CMake Warning'; then
    echo "FAILED: the dist preset's first configure warns"
    exit 1
fi
echo "ok: the dist preset's first configure says no warning"
