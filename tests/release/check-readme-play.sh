#!/bin/sh
# The README's line that plays the show, run as it is written in a copy of the
# sources: it builds the show and plays it, exit status 0, its last bytes the
# show's, byte for byte, as the tests' hand-written tables have them.
#   check-readme-play.sh build SOURCE_DIR WORK_DIR
#   check-readme-play.sh play SOURCE_DIR WORK_DIR EXPECTED_SHOW_PROGRAM
# `build` copies the sources and runs the line's commands but its last, which
# build the show, with the other builds; `play` then runs the whole line in that
# copy, where the build has nothing left to do, beside the other clocks.
set -u
mode=$1
source_dir=$2
work=$3
expected_program=${4:-}
. "$(dirname "$0")/../support/expect.sh"
. "$(dirname "$0")/../support/copy-sources.sh"
command -v node >/dev/null || { echo "FAILED: node is missing: apt-get install nodejs"; exit 1; }
line=$(awk '/^## Play it/ { section = 1; next } /^## / { section = 0 }
            section && /^```/ { fence = !fence; next } section && fence' "$source_dir/README.md")
expect "the README's Play it section holds one command line ($line)" \
    "[ -n \"\$line\" ] && [ \$(printf '%s\n' \"\$line\" | wc -l) -eq 1 ]"
if [ "$mode" = build ]; then
    build_line=${line% && *}
    expect "the line builds the show before it plays it ($build_line)" "[ \"\$build_line\" != \"\$line\" ]"
    rm -rf "$work"
    copy_sources "$source_dir" "$work/source"
    echo "running $build_line in $work/source"
    (cd "$work/source" && sh -c "$build_line" </dev/null >"$work/build-output" 2>&1)
    expect "its build ends with exit status 0" "[ $? -eq 0 ] || { tail -20 '$work/build-output'; false; }"
    exit "$failures"
fi
[ -d "$work/source" ] || { echo "FAILED: no copy of the sources in $work: check-readme-play.sh build first"; exit 1; }
echo "running $line in $work/source"
(cd "$work/source" && timeout 300 sh -c "$line" </dev/null >"$work/output" 2>"$work/errors")
expect "it ends with exit status 0" "[ $? -eq 0 ]"
"$expected_program" | node -e '
    const expected = JSON.parse(require("fs").readFileSync(0, "utf8"));
    process.stdout.write(Buffer.from(expected.writes.flatMap((write) => write.bytes)));' >"$work/show"
size=$(wc -c <"$work/show")
expect "the show's $size bytes end what it wrote, byte for byte" \
    "[ $size -gt 6000 ] && tail -c $size '$work/output' | cmp -s - '$work/show'"
expect "nothing on standard error" "[ ! -s '$work/errors' ] || { cat '$work/errors'; false; }"
exit "$failures"
