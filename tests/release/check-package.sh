#!/bin/sh
# Makes the Debian package from a release build, unpacks it and checks it.
#   check-package.sh BUILD_DIR UNPACKED_DIR [ARCHITECTURE ELF_MACHINE]
# ARCHITECTURE is Debian's name of the one the build is for (the build machine's
# unless given); ELF_MACHINE, as readelf names it, is that of the program inside.
set -u
build_dir=$1
unpacked=$2
architecture=${3:-$(dpkg --print-architecture)}
machine=${4:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
    command -v $tool >/dev/null || { echo "$tool is missing: apt-get install dpkg-dev"; exit 1; }
done
command -v readelf >/dev/null || { echo "readelf is missing: apt-get install binutils"; exit 1; }
(cd "$build_dir" && rm -f ./*.deb && cpack -G DEB >/dev/null) || { echo "FAILED: cpack -G DEB"; exit 1; }
package=$(ls "$build_dir"/entrevers_*_*.deb 2>/dev/null)
. "$(dirname "$0")/../support/expect.sh"
[ -f "$package" ] || { echo "FAILED: CPack made no package in $build_dir"; exit 1; }
expect "named entrevers_<version>_$architecture.deb" \
    "[ \"\$(basename '$package')\" = \"entrevers_\$(dpkg-deb -f '$package' Version)_$architecture.deb\" ]"
expect "for the architecture $architecture" "[ \"\$(dpkg-deb -f '$package' Architecture)\" = '$architecture' ]"
expect "has a summary and a description" "dpkg-deb -f '$package' Description | sed -n 2p | grep -q ."
expect "in section games" "[ \"\$(dpkg-deb -f '$package' Section)\" = games ]"
expect "depends on the C library, as computed from the binary" "dpkg-deb -f '$package' Depends | grep -q 'libc6 (>='"
expect "depends on packages of its own architecture, by their plain names" \
    "! dpkg-deb -f '$package' Depends | grep -Eq ':|-cross'"
rm -rf "$unpacked"
dpkg-deb -x "$package" "$unpacked"
program=$unpacked/usr/games/entrevers
doc=$unpacked/usr/share/doc/entrevers
expect "holds the program in usr/games" "[ -x '$program' ] && [ ! -e '$unpacked/usr/bin' ]"
[ -z "$machine" ] || expect "the program is built for $machine" "readelf -h '$program' | grep -Eq 'Machine: +$machine\$'"
expect "the program is stripped" "! readelf -SW '$program' | grep -Eq ' \\.(symtab|comment|debug_[a-z]*) '"
expect "holds the compressed manual page" "gzip -dc '$unpacked/usr/share/man/man6/entrevers.6.gz' | grep -q '^\.TH ENTREVERS 6'"
expect "holds the copyright file, machine-readable, with the MIT licence" \
    "grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' '$doc/copyright' &&
     grep -q '^License: Expat' '$doc/copyright' && grep -q 'MIT' '$doc/copyright'"
# The text of the standalone licence paragraph, its continuation lines unfolded.
licence_paragraph() {
    awk '/^License: Expat$/ && ++seen == 2 { body = 1; next }
         body { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$1"
}
licence_paragraph "$doc/copyright" > "$unpacked.copyright-licence"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" > "$unpacked.licence"
expect "the copyright file holds the text of LICENSE" "cmp -s '$unpacked.copyright-licence' '$unpacked.licence'"
expect "holds the compressed changelog, for the package's version" \
    "gzip -dc '$doc/changelog.gz' > '$unpacked.changelog' &&
     [ \"\$(dpkg-parsechangelog -l '$unpacked.changelog' -S Version)\" = \"\$(dpkg-deb -f '$package' Version)\" ]"
rm -f "$unpacked.copyright-licence" "$unpacked.licence" "$unpacked.changelog"
exit "$failures"
