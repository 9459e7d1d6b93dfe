#!/bin/sh
# lintian's verdict on the Debian package: it fails on any error or warning, naming each tag.
set -u
build_dir=$1
command -v lintian >/dev/null || { echo "lintian is missing: apt-get install lintian"; exit 1; }
package=$(ls "$build_dir"/entrevers_*_*.deb 2>/dev/null)
[ -f "$package" ] || { echo "FAILED: no Debian package in $build_dir"; exit 1; }
report=$(mktemp)
trap 'rm -f "$report" "$report.err"' EXIT
lintian --fail-on error,warning --display-info --pedantic "$package" >"$report" 2>"$report.err"
status=$?
cat "$report"
[ $status -eq 0 ] && { echo "ok: lintian reports no error and no warning"; exit 0; }
if grep -qE '^[EW]: ' "$report"; then
    echo "FAILED: lintian's errors and warnings:" $(sed -n 's/^[EW]: [^:]*: \([^ ]*\).*/\1/p' "$report" | sort -u)
else
    echo "FAILED: lintian could not check the package (exit status $status):"
    cat "$report.err"
fi
exit 1
