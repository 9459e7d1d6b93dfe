#!/bin/sh
# Checks the hardening on a release binary: PIE, full RELRO, stack protector
# and fortified C library calls.
set -u
binary=$1
command -v readelf >/dev/null || { echo "readelf is missing: apt-get install binutils"; exit 1; }
. "$(dirname "$0")/../support/expect.sh"
expect "position-independent executable" "readelf -h '$binary' | grep -q 'Type:.*DYN'"
expect "read-only relocations" "readelf -lW '$binary' | grep -q GNU_RELRO"
expect "bound at load time (full RELRO)" "readelf -dW '$binary' | grep -Eq 'BIND_NOW|FLAGS.*NOW'"
expect "stack protector" "readelf -sW '$binary' | grep -q __stack_chk_fail"
expect "fortified C library calls" "readelf -sW '$binary' | grep -q '__[a-z]*printf_chk'"
exit "$failures"
