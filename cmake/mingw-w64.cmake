# The Windows build of this tree (the mingw preset): the MinGW-w64 toolchain,
# and Wine, which CTest puts in front of every test.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)

# wine-run gives every test the session's private prefix, quiet debug
# channels and the Japanese locale (code page 932, as on the Linux build).
get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_LIST_DIR}/../tests/e2e/support/wine-run ABSOLUTE)
