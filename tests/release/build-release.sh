#!/bin/sh
# Builds the program as it is released, for the checks of what users get.
set -u
source_dir=$1
build_dir=$2
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "$build_dir" --target entrevers || { echo "the release build failed"; exit 1; }
