# Sourced by the check scripts: expect DESCRIPTION CONDITION runs the shell
# CONDITION, says ok or FAILED, and counts the failures for `exit "$failures"`.
failures=0
expect() {
    if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
