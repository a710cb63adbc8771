# The exchange layer as a package that other external commands are built
# on: `cmake --install` puts TJGdata (exchange/), its helpers (common/) and
# the OS half of the platform layer, headers and static libraries, under a
# prefix with a CMake package:
#   find_package(VaruloExchange CONFIG REQUIRED)
#   target_link_libraries(my-command PRIVATE Varulo::exchange)
# Nothing of the window layer or of the offset command goes in.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VaruloExchange)
set(package_include ${CMAKE_INSTALL_INCLUDEDIR}/varulo)

# The one target a command links: the exchange layer and what it needs.
add_library(varulo_exchange_package INTERFACE)
set_target_properties(varulo_exchange_package PROPERTIES EXPORT_NAME exchange)
target_link_libraries(varulo_exchange_package INTERFACE varulo_exchange)

# Only the headers a command includes: TJGdata and its records, the text,
# number and geometry helpers, and the OS half (files, encodings, the
# executable's path, the Escape key).
foreach(header exchange/JwwGaibu.h common/MyFunc.h platform/system.h)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${package_include}/${folder})
endforeach()

install(TARGETS varulo_exchange_package varulo_exchange varulo_common varulo_system
        EXPORT VaruloExchangeTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT VaruloExchangeTargets NAMESPACE Varulo:: DESTINATION ${package_dir})

file(WRITE ${CMAKE_BINARY_DIR}/VaruloExchangeConfig.cmake
  "include(\${CMAKE_CURRENT_LIST_DIR}/VaruloExchangeTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VaruloExchangeConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VaruloExchangeConfig.cmake
              ${CMAKE_BINARY_DIR}/VaruloExchangeConfigVersion.cmake
        DESTINATION ${package_dir})
