#!/bin/sh
# Makes a Wine prefix of the tests' own, so that they need no earlier Wine run,
# and limits Wine's relay trace to the calls the tests look for.
set -u
prefix=$1
command -v wine >/dev/null || { echo "wine is missing: apt-get install wine64 wine"; exit 1; }
# No Mono or Gecko: the show needs neither, and their installers would ask for a download.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$prefix"
wineboot --init || { echo "wineboot failed"; exit 1; }
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f \
    /d 'KERNEL32.SetConsoleOutputCP;winmm.timeBeginPeriod;KERNEL32.Sleep;KERNEL32.WriteFile' || exit 1
wineserver -w
