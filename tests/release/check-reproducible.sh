#!/bin/sh
# Makes the release (cmake --workflow --preset dist) twice under reprotest, which
# varies the folder, the umask, the time zone, the locale, the host and domain
# names, the moment (faketime), HOME, PATH, the environment, the kernel's name,
# ASLR, the number of CPUs and the order in which folders list their files, and
# once more as another user; the three build/dist folders must be identical, bit
# for bit, or diffoscope says how they differ. Then the checksums and the time in
# the packages, which is the version's date in the changelog, never the build's.
#   check-reproducible.sh SOURCE_DIR WORK_DIR VERSION
set -u
source_dir=$1
work=$2
version=$3
. "$(dirname "$0")/../support/expect.sh"
. "$(dirname "$0")/../support/copy-sources.sh"
for tool in reprotest:reprotest diffoscope:diffoscope-minimal faketime:faketime disorderfs:disorderfs \
            dpkg-parsechangelog:dpkg-dev unzip:unzip setpriv:util-linux; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAILED: ${tool%%:*} is missing: apt-get install ${tool#*:}"; exit 1; }
done
[ -d "$source_dir/node_modules/@xterm/xterm" ] || { echo "FAILED: the page needs npm's packages: npm ci in $source_dir"; exit 1; }

# The sources as they stand, without builds or npm's packages, in a folder that
# is no git checkout: the release then takes its time from the changelog.
rm -rf "$work"
copy_sources "$source_dir" "$work/source"
chmod -R a+rX "$work"
build="ln -s '$source_dir/node_modules' node_modules && cmake --workflow --preset dist"

# The build as another user runs beside reprotest's, whose builds one after the other leave a core idle.
if [ "$(id -u)" -eq 0 ]; then
    cp -R "$work/source" "$work/as-nobody"
    chown -R nobody:nogroup "$work/as-nobody"
    (cd "$work/as-nobody" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env HOME="$work/as-nobody" sh -c "umask 0002 && $build" >"$work/as-nobody.log" 2>&1) &
    as_nobody=$!
fi

# reprotest cannot vary the user here: it calls sudo -h localhost, which Debian 12's sudo refuses.
echo "reprotest: two builds of the release, the second varied"
reprotest --verbosity 1 --vary=-user_group --store-dir "$work/builds" -c "$build" "$work/source" 'build/dist/*'
expect "reprotest finds the two builds identical" "[ $? -eq 0 ]"
control=$work/builds/control/source-root/build/dist
debs=$(printf 'entrevers_%s_%s.deb\n' "$version" "$(dpkg --print-architecture)" "$version" arm64 "$version" armhf |
       LC_ALL=C sort -u | tr '\n' ' ')
expect "the release holds the Debian packages for this machine, arm64 and armhf, the two zips and SHA256SUMS" \
    "[ \"\$(LC_ALL=C ls '$control' | tr '\n' ' ')\" = \"SHA256SUMS entrevers-$version-web.zip entrevers-$version-win64.zip $debs\" ]"
expect "SHA256SUMS names every download" "[ \$(wc -l < '$control/SHA256SUMS') -eq \$(ls '$control' | grep -vc SHA256SUMS) ]"
expect "sha256sum -c SHA256SUMS passes in the release's folder" "(cd '$control' && sha256sum -c SHA256SUMS)"

if [ "$(id -u)" -eq 0 ]; then
    echo "a third build, as the user nobody, in another folder, under umask 0002"
    wait "$as_nobody" ||
        { tail -20 "$work/as-nobody.log"; echo "FAILED: the build as nobody"; failures=$((failures + 1)); }
    diffoscope --text - --exclude-directory-metadata=recursive "$control" "$work/as-nobody/build/dist"
    expect "the build as another user is identical too" "[ $? -eq 0 ]"
else
    echo "not root: the third build, as another user, cannot be made"
    failures=$((failures + 1))
fi

# Every entry of every package carries the release's time, as UTC, whatever the build's.
release_time=$(dpkg-parsechangelog -l "$work/source/packaging/deb/changelog" -S Timestamp)
stamp=$(TZ=UTC date -d "@$release_time" +%Y%m%d.%H%M%S)
for zip in "$control"/*.zip; do
    expect "every entry of $(basename "$zip") is stamped $stamp" \
        "unzip -Z -T '$zip' | awk '/^[-d]/ { print \$7 }' | sort -u | grep -qx '$stamp' &&
         [ \"\$(unzip -Z -T '$zip' | awk '/^[-d]/ { print \$7 }' | sort -u | wc -l)\" -eq 1 ]"
done
deb_stamp=$(TZ=UTC date -d "@$release_time" '+%Y-%m-%d %H:%M')
for deb in "$control"/*.deb; do
    expect "every file of $(basename "$deb") is stamped $deb_stamp" \
        "[ \"\$(dpkg-deb --fsys-tarfile '$deb' | TZ=UTC tar -tv --full-time | awk '{ print \$4, substr(\$5, 1, 5) }' | sort -u)\" = '$deb_stamp' ]"
done
exit "$failures"
