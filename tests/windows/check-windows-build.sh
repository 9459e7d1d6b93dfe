#!/bin/sh
# Cross-builds the Windows executable with MinGW-w64 and checks that it needs
# nothing but the DLLs every Windows system has.
set -u
source_dir=$1
build_dir=$2
objdump=x86_64-w64-mingw32-objdump
command -v x86_64-w64-mingw32-g++ >/dev/null ||
    { echo "x86_64-w64-mingw32-g++ is missing: apt-get install g++-mingw-w64-x86-64"; exit 1; }
command -v $objdump >/dev/null || { echo "$objdump is missing: apt-get install binutils-mingw-w64-x86-64"; exit 1; }
cd "$source_dir" || exit 1
cmake --preset windows -B "$build_dir" >/dev/null && cmake --build "$build_dir" --target entrevers ||
    { echo "the Windows build failed"; exit 1; }
dlls=$($objdump -p "$build_dir/entrevers.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
echo "imports:" $dlls
for dll in $dlls; do
    case $dll in
        kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | winmm.dll) ;;
        *) echo "FAILED: imports $dll, which a Windows system does not have"; exit 1 ;;
    esac
done
for dll in kernel32.dll winmm.dll; do
    echo "$dlls" | grep -qx $dll || { echo "FAILED: $dll is not imported"; exit 1; }
done
