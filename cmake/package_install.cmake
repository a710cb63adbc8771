# cmake --install: the headers under include/varulo/, the libraries, the
# CMake package VaruloExchange with its version file, pkg-config's
# varulo-exchange.pc and, for the Windows build, the toolchain file that
# cross-builds a command against it.
set(varulo_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VaruloExchange)

foreach(header ${varulo_public_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varulo/${folder})
endforeach()

install(TARGETS ${varulo_package_targets}
        EXPORT VaruloExchangeTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT VaruloExchangeTargets NAMESPACE Varulo:: DESTINATION ${varulo_package_dir})

set(varulo_package_build ${PROJECT_BINARY_DIR}/package)
file(WRITE ${varulo_package_build}/VaruloExchangeConfig.cmake
  "include(\${CMAKE_CURRENT_LIST_DIR}/VaruloExchangeTargets.cmake)\n")
write_basic_package_version_file(${varulo_package_build}/VaruloExchangeConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${varulo_package_build}/VaruloExchangeConfig.cmake
              ${varulo_package_build}/VaruloExchangeConfigVersion.cmake
        DESTINATION ${varulo_package_dir})
if(WIN32)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake
          DESTINATION ${varulo_package_dir})
endif()

# pkg-config: the prefix from the file's own place, so that a moved prefix
# still works. A static library names what it needs; on Windows a command
# also links statically, as with CMake.
file(RELATIVE_PATH varulo_pc_up /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" varulo_pc_up "${varulo_pc_up}")
if(BUILD_SHARED_LIBS AND WIN32)
  set(varulo_pc_libs
    "\${libdir}/${CMAKE_IMPORT_LIBRARY_PREFIX}varulo-exchange${CMAKE_IMPORT_LIBRARY_SUFFIX} -static")
  set(varulo_pc_private "-luser32")
elseif(BUILD_SHARED_LIBS)
  set(varulo_pc_libs "-L\${libdir} -lvarulo-exchange")
  set(varulo_pc_private "")
elseif(WIN32)
  set(varulo_pc_libs "-L\${libdir} -lvarulo_exchange -lvarulo_common -lvarulo_system -luser32 -static")
  set(varulo_pc_private "")
else()
  set(varulo_pc_libs "-L\${libdir} -lvarulo_exchange -lvarulo_common -lvarulo_system")
  set(varulo_pc_private "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/varulo-exchange.pc.in
               ${varulo_package_build}/varulo-exchange.pc @ONLY)
install(FILES ${varulo_package_build}/varulo-exchange.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
