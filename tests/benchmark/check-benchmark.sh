#!/bin/sh
# Runs the pacing benchmark on what `bench/pacing --build-only` built, and checks
# that it printed its whole table: a row of figures for each contender. It judges
# no figure: bounds are the real-time tests' to hold.
#   check-benchmark.sh SOURCE_DIR
set -u
source_dir=$1
command -v python3 >/dev/null || { echo "FAILED: python3 is missing: apt-get install python3"; exit 1; }
table=$(mktemp)
trap 'rm -f "$table"' EXIT
python3 "$source_dir/bench/pacing" --built >"$table"
status=$?
cat "$table"
. "$(dirname "$0")/../support/expect.sh"
expect "bench/pacing exits with status 0 ($status)" "[ $status -eq 0 ]"
# The row of CONTENDER, its total, overrun and first byte as numbers.
has_row() {
    awk -F' *[|] *' -v name="$1" '$2 == name && $3 ~ /^[0-9]+[.][0-9]+$/ && $4 ~ /^-?[0-9]+[.][0-9]+$/ &&
        $5 ~ /^[0-9]+[.][0-9]+$/ { found = 1 } END { exit !found }' "$table"
}
for contender in entrevers python shell floor 'page (Chromium)' 'page (Firefox)'; do
    expect "the table has the row of $contender, with its figures" "has_row '$contender'"
done
exit "$failures"
