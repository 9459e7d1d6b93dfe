#!/bin/sh
# The manual page renders with every groff warning on, and without one.
set -u
page=$1
command -v groff >/dev/null || { echo "groff is missing: apt-get install groff-base"; exit 1; }
warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES NOTES EXAMPLES 'SEE ALSO'; do
    grep -q "^\.SH $section\$" "$page" || { echo "FAILED: no $section section"; exit 1; }
done
echo "ok: renders without a warning, with every usual section"
