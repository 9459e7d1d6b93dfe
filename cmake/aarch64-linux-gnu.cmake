# Cross-building for 64-bit ARM Linux (Debian's arm64: a Raspberry Pi 3, 4 or 5
# under a 64-bit system) with Debian's g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ENTREVERS_DEBIAN_ARCHITECTURE arm64)
set(cross_triplet aarch64-linux-gnu)
set(cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
