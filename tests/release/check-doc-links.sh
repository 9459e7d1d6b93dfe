#!/bin/sh
# Every relative link in the README and in docs/ names a file that exists.
set -u
source_dir=$1
. "$(dirname "$0")/../support/expect.sh"
for document in "$source_dir/README.md" "$source_dir"/docs/*.md; do
    folder=$(dirname "$document")
    links=$(grep -o '\](\([^)]*\))' "$document" | sed 's/^](\(.*\))$/\1/' | grep -v -e '^[a-z]*:' -e '^#' | sed 's/#.*//')
    [ -n "$links" ] || continue
    for link in $links; do
        expect "$(basename "$document") links to $link, which exists" "[ -e '$folder/$link' ]"
    done
done
expect "the README links to every document in docs/" \
    "for document in '$source_dir'/docs/*.md; do grep -q \"(docs/\$(basename \"\$document\"))\" '$source_dir/README.md' || exit 1; done"
exit "$failures"
