#!/bin/sh
# The release's Debian packages, named once in cmake/make-dist.cmake: docs/packaging.md
# lists the same ones, and tools/install-test-dependencies installs each of them.
set -u
source_dir=$1
. "$(dirname "$0")/../support/expect.sh"
# One name a line, sorted: make-dist's `set(release_packages ...)`, over its lines.
named=$(sed -n '/^set(release_packages /,/)/p' "$source_dir/cmake/make-dist.cmake" |
    sed 's/set(release_packages//; s/)//' | tr -s ' ' '\n' | sed '/^$/d' | sort)
# packaging.md's list, from "the release needs:" to the parenthesis that follows it.
listed=$(awk '/^### Make one/ { section = 1; next } /^#/ { section = 0 } section' "$source_dir/docs/packaging.md" |
    tr '\n' ' ' | sed -n 's/.*the release needs: \([^(]*\)(.*/\1/p' | grep -o '`[^`]*`' | tr -d '`' | sort)
# Every name that the install script gives apt-get.
installed=$(awk '/apt_install [^(]/ { sub(/.*apt_install/, ""); going = 1 }
                 going { going = sub(/\\$/, ""); print }' "$source_dir/tools/install-test-dependencies" |
    tr -s ' ' '\n' | sed '/^$/d' | sort -u)
echo "make-dist.cmake names: $(echo $named)"
expect "make-dist.cmake names the release's packages" "[ \$(echo \"\$named\" | wc -l) -ge 10 ]"
expect "docs/packaging.md lists the same packages as make-dist.cmake (its list: $(echo $listed))" \
    "[ \"\$listed\" = \"\$named\" ]"
missing=$(echo "$named" | while read -r package; do echo "$installed" | grep -qx "$package" || echo "$package"; done)
expect "tools/install-test-dependencies installs each of them${missing:+ (not: $(echo $missing))}" "[ -z \"\$missing\" ]"
exit "$failures"
