# Cross-building for 32-bit ARM Linux with hardware floating point (Debian's
# armhf: a Raspberry Pi 2 or later under a 32-bit system) with Debian's
# g++-arm-linux-gnueabihf; qemu-user runs what it builds.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ENTREVERS_DEBIAN_ARCHITECTURE armhf)

set(cross_triplet arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${cross_triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
