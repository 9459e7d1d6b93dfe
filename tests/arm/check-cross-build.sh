#!/bin/sh
# Cross-builds the program for an ARM board with Debian's cross compiler, and
# checks that it is built for that board's processor and hardened as the
# native release is.
#   check-cross-build.sh SOURCE_DIR BUILD_DIR PRESET COMPILER:PACKAGE EMULATOR:PACKAGE ELF_MACHINE
set -u
source_dir=$1
build_dir=$2
preset=$3
compiler=$4
emulator=$5
machine=$6
for tool in "$compiler" "$emulator" readelf:binutils; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAILED: ${tool%%:*} is missing: apt-get install ${tool#*:}"; exit 1; }
done
cd "$source_dir" || exit 1
cmake --preset "$preset" -B "$build_dir" >/dev/null && cmake --build "$build_dir" --target entrevers ||
    { echo "FAILED: the $preset build"; exit 1; }
. "$(dirname "$0")/../support/expect.sh"
expect "built for $machine" "readelf -h '$build_dir/entrevers' | grep -Eq 'Machine: +$machine\$'"
sh "$(dirname "$0")/../release/check-hardening.sh" "$build_dir/entrevers" || failures=$((failures + 1))
exit "$failures"
