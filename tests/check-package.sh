#!/bin/sh
# Makes the Debian package from a release build, unpacks it and checks it.
set -u
build_dir=$1
unpacked=$2
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v $tool >/dev/null || { echo "$tool is missing: apt-get install dpkg-dev"; exit 1; }
done
(cd "$build_dir" && rm -f ./*.deb && cpack -G DEB >/dev/null) || { echo "FAILED: cpack -G DEB"; exit 1; }
package=$(ls "$build_dir"/entrevers_*_*.deb 2>/dev/null)
. "$(dirname "$0")/expect.sh"
expect "named entrevers_<version>_<arch>.deb" \
    "[ \"\$(basename '$package')\" = \"entrevers_\$(dpkg-deb -f '$package' Version)_\$(dpkg --print-architecture).deb\" ]"
expect "has a summary and a description" "dpkg-deb -f '$package' Description | sed -n 2p | grep -q ."
expect "depends on the C library, as computed from the binary" "dpkg-deb -f '$package' Depends | grep -q 'libc6 (>='"
rm -rf "$unpacked"
dpkg-deb -x "$package" "$unpacked"
expect "holds the program" "[ -x '$unpacked/usr/bin/entrevers' ]"
expect "holds the compressed manual page" "gzip -dc '$unpacked/usr/share/man/man6/entrevers.6.gz' | grep -q '^\.TH ENTREVERS 6'"
exit "$failures"
