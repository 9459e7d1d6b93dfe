# Cross-building for 32-bit ARM Linux with hardware floating point (Debian's
# armhf: a Raspberry Pi 2 or later under a 32-bit system) with Debian's
# g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ENTREVERS_DEBIAN_ARCHITECTURE armhf)
set(cross_triplet arm-linux-gnueabihf)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
