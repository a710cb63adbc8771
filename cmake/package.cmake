# The exchange layer as a library that other external commands are built
# on: TJGdata (exchange/), its helpers (common/) and the OS half of the
# platform layer, nothing of the window layer or of the offset command.
#
# One target, Varulo::exchange, in the tree (add_subdirectory, FetchContent)
# and installed (find_package(VaruloExchange), or pkg-config's
# varulo-exchange). Its headers are reached under varulo/, as
# <varulo/exchange/JwwGaibu.h>, and reach each other by relative names, so
# that a command's own headers of the same names (platform/system.h,
# common/MyFunc.h) never meet ours. It asks for C++17 at least. Static by
# default; with BUILD_SHARED_LIBS one shared library that exports the
# interface of the installed headers only.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The headers a command includes: TJGdata and its records and aids, the
# table of record kinds, the text, number and geometry helpers, and the OS
# half (files, encodings, the executable's path, the Escape key).
set(varulo_public_headers
  exchange/JwwGaibu.h
  exchange/kinds.h
  exchange/read_report.h
  exchange/views.h
  common/MyFunc.h
  platform/system.h)

# In the build tree, the same names under varulo/ as in an installed
# prefix, for a project that takes Varulo in as a subproject.
foreach(header ${varulo_public_headers})
  configure_file(${PROJECT_SOURCE_DIR}/${header} ${PROJECT_BINARY_DIR}/include/varulo/${header}
                 COPYONLY)
endforeach()

if(BUILD_SHARED_LIBS)
  include(${CMAKE_CURRENT_LIST_DIR}/package_shared.cmake)
else()
  # The static libraries themselves, linked only: their own include paths
  # (the source tree) stay the tree's.
  add_library(varulo_exchange_package INTERFACE)
  target_link_libraries(varulo_exchange_package INTERFACE $<LINK_ONLY:varulo_exchange>)
  set(varulo_package_targets varulo_exchange_package varulo_exchange varulo_common varulo_system)
endif()

set_target_properties(varulo_exchange_package PROPERTIES EXPORT_NAME exchange)
target_include_directories(varulo_exchange_package INTERFACE
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(varulo_exchange_package INTERFACE cxx_std_17)
# A command for the Windows host is one .exe that needs no DLL of the
# compiler's.
if(WIN32)
  target_link_options(varulo_exchange_package INTERFACE -static)
endif()
add_library(Varulo::exchange ALIAS varulo_exchange_package)

if(VARULO_INSTALL)
  include(${CMAKE_CURRENT_LIST_DIR}/package_install.cmake)
endif()
