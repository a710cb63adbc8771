# The exchange layer as one shared library (BUILD_SHARED_LIBS): the three
# static libraries whole, compiled position-independent, and on Linux only
# the names of the installed headers exported (cmake/exchange.map), so that
# nothing else of ours meets a command's own names.
set_target_properties(varulo_exchange varulo_common varulo_system PROPERTIES
  POSITION_INDEPENDENT_CODE ON)

add_library(varulo_exchange_package SHARED ${CMAKE_CURRENT_LIST_DIR}/shared_library.cpp)
target_link_libraries(varulo_exchange_package PRIVATE varulo_exchange)
set_target_properties(varulo_exchange_package PROPERTIES
  LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,varulo_exchange,varulo_common,varulo_system"
  OUTPUT_NAME varulo-exchange
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})
if(WIN32)
  # A DLL exports what it defines; not so the compiler's run-time libraries
  # linked into it, which the command that loads it links itself.
  target_link_options(varulo_exchange_package PRIVATE
    -Wl,--exclude-libs=libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a:libmingwex.a)
else()
  set(varulo_exports ${CMAKE_CURRENT_LIST_DIR}/exchange.map)
  target_link_options(varulo_exchange_package PRIVATE
    -Wl,--version-script=${varulo_exports} -Wl,--no-undefined)
  set_property(TARGET varulo_exchange_package APPEND PROPERTY LINK_DEPENDS ${varulo_exports})
endif()
set(varulo_package_targets varulo_exchange_package)
