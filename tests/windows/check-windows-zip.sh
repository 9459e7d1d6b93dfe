#!/bin/sh
# Makes the Windows zip from the cross-build, unpacks it and checks what it holds.
set -u
build_dir=$1
zip=$2
unpacked=$3
command -v unzip >/dev/null || { echo "unzip is missing: apt-get install unzip"; exit 1; }
(cd "$build_dir" && rm -f ./*.zip && cpack -G ZIP >/dev/null) || { echo "FAILED: cpack -G ZIP"; exit 1; }
. "$(dirname "$0")/../support/expect.sh"
expect "named $(basename "$zip")" "[ -f '$zip' ]"
rm -rf "$unpacked"
unzip -q "$zip" -d "$unpacked" || { echo "FAILED: unzip"; exit 1; }
top=$unpacked/$(basename "$zip" .zip)
expect "holds one folder named like the zip" "[ -d '$top' ] && [ \$(ls '$unpacked' | wc -l) -eq 1 ]"
expect "holds entrevers.exe, a Windows program" "head -c 2 '$top/entrevers.exe' | grep -q MZ"
expect "holds the MIT licence" "grep -q '^MIT License' '$top/LICENSE.txt'"
expect "holds how to run it" "grep -q 'entrevers.exe' '$top/README.txt' && grep -q VirtualTerminalLevel '$top/README.txt'"
expect "its texts have Windows line ends" "awk '!/\\r\$/ { lf = 1 } END { exit lf }' '$top/LICENSE.txt' '$top/README.txt'"
expect "and nothing else" "[ \$(find '$top' -type f | wc -l) -eq 3 ]"
exit "$failures"
