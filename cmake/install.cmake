# Installs the six programs with their manual pages, the console library as a
# CMake package (console::console, console::testing) and a pkg-config module,
# and sets up the Debian package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CONSOLE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/console)

if(CONSOLE_HOST STREQUAL "web")
  # The browser edition: the programs are the site's modules, for any static web server.
  install(DIRECTORY ${CONSOLE_SITE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/console-programs/site)
else()
  foreach(program IN LISTS CONSOLE_PROGRAMS)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The pages' footer names the version.
    configure_file(${PROJECT_SOURCE_DIR}/man/${program}.1.in ${PROJECT_BINARY_DIR}/man/${program}.1 @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endif()

# The licence, in the machine-readable form a Debian package's copyright
# file takes.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" licence_terms "${licence_text}")
set(licence_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence_terms " ${licence_terms}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/console-programs)

# The library: headers, archive and the export set console::console, with
# the scripted machine for a program's tests as console::testing.
target_include_directories(console PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(console_testing PROPERTIES EXPORT_NAME testing)
install(TARGETS console console_testing EXPORT console-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/console/include/console
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.hpp")
install(EXPORT console-targets NAMESPACE console:: DESTINATION ${CONSOLE_CMAKE_DIR})
# Its reference, console(3).
configure_file(${PROJECT_SOURCE_DIR}/man/console.3.in ${PROJECT_BINARY_DIR}/man/console.3 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/console.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/consoleConfig.cmake.in
  ${PROJECT_BINARY_DIR}/consoleConfig.cmake
  INSTALL_DESTINATION ${CONSOLE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/consoleConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/consoleConfig.cmake
  ${PROJECT_BINARY_DIR}/consoleConfigVersion.cmake
  DESTINATION ${CONSOLE_CMAKE_DIR})

# console.pc names absolute directories, so it is written at install time, when
# the prefix is known (cmake --install --prefix, or cpack's own prefix).
install(CODE "
  set(console_pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(console_pc_libdir \"${CMAKE_INSTALL_LIBDIR}\")
  set(console_pc_includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(console_pc_version \"${PROJECT_VERSION}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/console.pc.in\"
    \"${PROJECT_BINARY_DIR}/console.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/console.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
