#!/bin/sh
# Every relative link in the README and in docs/ names a file that exists.
set -u
source_dir=$1
. "$(dirname "$0")/../support/expect.sh"
checked=0
for document in "$source_dir/README.md" "$source_dir"/docs/*.md; do
    folder=$(dirname "$document")
    links=$(grep -o '\](\([^)]*\))' "$document" | sed 's/^](\(.*\))$/\1/' | grep -v -e '^[a-z]*:' -e '^#' | sed 's/#.*//')
    [ -n "$links" ] || continue
    for link in $links; do
        expect "$(basename "$document") links to $link, which exists" "[ -e '$folder/$link' ]"
        checked=$((checked + 1))
    done
done
# A reader that found no link would check nothing: the README alone links to each document.
documents=$(ls "$source_dir"/docs/*.md | wc -l)
expect "the links read are at least the README's to each document in docs/ ($checked read, $documents documents)" \
    "[ $checked -ge $documents ] && [ $documents -gt 0 ]"
expect "the README links to every document in docs/" \
    "for document in '$source_dir'/docs/*.md; do grep -q \"(docs/\$(basename \"\$document\"))\" '$source_dir/README.md' || exit 1; done"
exit "$failures"
