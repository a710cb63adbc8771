# Cross-building for 64-bit Windows with MinGW-w64 on Debian (the packages
# g++-mingw-w64-x86-64-posix and binutils-mingw-w64-x86-64), the toolchain
# the Windows build of Varulo is made with. The posix thread model is
# needed: GoogleTest does not build with the win32 one.
#
# Installed with the Windows build's package, beside VaruloExchangeConfig.cmake
# (lib/cmake/VaruloExchange/), it is the one thing a command's own project
# needs to be cross-built against that package:
#   cmake -S . -B build-win64 \
#     -DCMAKE_TOOLCHAIN_FILE=/prefix/lib/cmake/VaruloExchange/mingw-w64-toolchain.cmake
# since it adds the package's own prefix to the places searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# A cross toolchain looks for libraries and packages under its own roots only.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/VaruloExchangeConfig.cmake)
  get_filename_component(varulo_package_prefix ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH ${varulo_package_prefix})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
