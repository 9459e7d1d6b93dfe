#!/bin/sh
# Installs a release build into a scratch prefix and checks the layout.
set -u
build_dir=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAILED: cmake --install"; exit 1; }
. "$(dirname "$0")/../support/expect.sh"
expect "bin/entrevers is an executable" "[ -x '$prefix/bin/entrevers' ]"
expect "share/man/man6/entrevers.6 is its manual page" "grep -q '^\.TH ENTREVERS 6' '$prefix/share/man/man6/entrevers.6'"
expect "nothing else is installed" "[ \$(find '$prefix' -type f | wc -l) -eq 2 ]"
exit "$failures"
