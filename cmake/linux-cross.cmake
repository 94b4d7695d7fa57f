# Cross-building for another Linux architecture with Debian's cross compilers, the programs run
# under qemu-user (qemu-user-static), called with the target's library folder, since binfmt_misc
# may be absent:
#   cmake -S . -B build-i686 --toolchain cmake/linux-cross.cmake -DCOUNTERSINK_TRIPLET=i686-linux-gnu
# COUNTERSINK_TRIPLET: i686-linux-gnu, arm-linux-gnueabihf, aarch64-linux-gnu, s390x-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COUNTERSINK_TRIPLET)  # the compiler checks too
if(NOT COUNTERSINK_TRIPLET)
  message(FATAL_ERROR "name the target with -DCOUNTERSINK_TRIPLET=<triplet>")
endif()
set(triplet ${COUNTERSINK_TRIPLET})
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# qemu names the architectures its own way.
set(qemu_arch ${CMAKE_SYSTEM_PROCESSOR})
if(qemu_arch MATCHES "^i[3-6]86$")
  set(qemu_arch i386)
endif()
find_program(QEMU_PROGRAM NAMES qemu-${qemu_arch}-static qemu-${qemu_arch})
if(QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM} -L /usr/${triplet})
endif()
