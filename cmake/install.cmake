# Installs, as three components:
#   library   the console library: headers, archive (or shared library), the
#             CMake package pcconsole (pcconsole::console, and
#             pcconsole::testing for a program's tests beside a static
#             library), the manual page console(3), the pkg-config
#             module pcconsole, and the same under their old name, console
#   programs  the six programs with their manual pages (terminal, Windows)
#   site      the browser edition's site (web)
# and sets up the Debian package, which holds them all.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CONSOLE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pcconsole)

if(CONSOLE_HOST STREQUAL "web")
  # The browser edition: the programs are the site's modules, for any static web server.
  install(DIRECTORY ${CONSOLE_SITE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/console-programs/site
    COMPONENT site)
  set(CONSOLE_COMPONENTS library site)
else()
  foreach(program IN LISTS CONSOLE_PROGRAMS)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    # The pages' footer names the version.
    configure_file(${PROJECT_SOURCE_DIR}/man/${program}.1.in ${PROJECT_BINARY_DIR}/man/${program}.1 @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
      COMPONENT programs)
    if(BUILD_SHARED_LIBS)
      set_property(TARGET ${program} PROPERTY INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    endif()
  endforeach()
  set(CONSOLE_COMPONENTS library programs)
endif()

# The licence, in the machine-readable form a Debian package's copyright
# file takes, with each component.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" licence_terms "${licence_text}")
set(licence_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence_terms " ${licence_terms}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
foreach(component IN LISTS CONSOLE_COMPONENTS)
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/console-programs
    COMPONENT ${component})
endforeach()

# The library: headers, the version header, archive or shared library, and
# the export set pcconsole::console, with the scripted machine for a
# program's tests as pcconsole::testing. The scripted machine reaches the
# library's insides, which a shared library keeps to itself: it comes with
# a static library alone.
target_include_directories(console PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set(installed_libraries console)
set(left_out_headers "")
if(BUILD_SHARED_LIBS)
  # Its header too, then: a test finds no declaration whose library is not there.
  set(left_out_headers PATTERN testing.hpp EXCLUDE)
else()
  set_target_properties(console_testing PROPERTIES EXPORT_NAME testing)
  list(APPEND installed_libraries console_testing)
endif()
install(TARGETS ${installed_libraries} EXPORT console-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
foreach(library IN LISTS installed_libraries)
  console_install_machine_code_only(${library} ${CMAKE_INSTALL_LIBDIR} library)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/console/include/console ${CONSOLE_GENERATED_INCLUDE_DIR}/console
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library
  FILES_MATCHING PATTERN "*.hpp" ${left_out_headers})
install(EXPORT console-targets NAMESPACE pcconsole:: FILE pcconsole-targets.cmake
  DESTINATION ${CONSOLE_CMAKE_DIR} COMPONENT library)
# Its reference, console(3).
configure_file(${PROJECT_SOURCE_DIR}/man/console.3.in ${PROJECT_BINARY_DIR}/man/console.3 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/console.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT library)

# What the package finds for a program's link: ncursesw beside a static
# library on the terminal, by pkg-config where the build found it so, else
# by a library search; nothing on the other hosts, nor beside a shared library.
set(CONSOLE_PACKAGE_CURSES "")
if(CONSOLE_HOST STREQUAL "posix" AND NOT BUILD_SHARED_LIBS)
  if(CONSOLE_CURSES_FROM_PKG_CONFIG)
    set(CONSOLE_PACKAGE_CURSES pkg-config)
  else()
    set(CONSOLE_PACKAGE_CURSES search)
  endif()
endif()
# The C++ library it is built with, which a program's must be.
include(${CMAKE_CURRENT_LIST_DIR}/pcconsole_cxx_library.cmake)
pcconsole_cxx_library(CONSOLE_CXX_LIBRARY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pcconsole_cxx_library.cmake DESTINATION ${CONSOLE_CMAKE_DIR}
  COMPONENT library)
foreach(package IN ITEMS pcconsole console)
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
  configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/${package}Config.cmake.in
    ${PROJECT_BINARY_DIR}/${package}Config.cmake
    INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/${package}ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/${package}Config.cmake ${PROJECT_BINARY_DIR}/${package}ConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT library)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/program_functions_install.cmake)
console_install_program_functions(${CONSOLE_CMAKE_DIR} library)

# An optimising emscripten link runs the JavaScript parser acorn under node,
# which a node from elsewhere than Debian's emscripten does not find: where
# this build's links had to name it, pkg-config's do too, through a
# configuration of their own (a compiler flag, where CMake's links have a
# launcher).
if(CONSOLE_HOST STREQUAL "web")
  pcconsole_emscripten_link_launcher(acorn_launcher)
  find_program(em_config em-config HINTS ${EMSCRIPTEN_ROOT_PATH} NO_CACHE)
  if(acorn_launcher AND em_config)
    execute_process(COMMAND ${em_config} EM_CONFIG
      OUTPUT_VARIABLE pcconsole_em_config OUTPUT_STRIP_TRAILING_WHITESPACE)
    # It knows itself by its installed name, known at install time.
    set(pcconsole_em_config_self "@pcconsole_em_config_self@")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/pcconsole_emscripten_config.in
      ${PROJECT_BINARY_DIR}/emscripten_config.in @ONLY)
    install(CODE "
      set(pcconsole_em_config_self \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pcconsole/emscripten_config\")
      configure_file(\"${PROJECT_BINARY_DIR}/emscripten_config.in\" \"${PROJECT_BINARY_DIR}/emscripten_config\" @ONLY)"
      COMPONENT library)
    install(FILES ${PROJECT_BINARY_DIR}/emscripten_config DESTINATION ${CMAKE_INSTALL_LIBDIR}/pcconsole
      COMPONENT library)
    string(APPEND CONSOLE_PC_LIBS " --em-config \${libdir}/pcconsole/emscripten_config")
  endif()
endif()

# The pkg-config modules. What a program links besides the library is the
# host's (CONSOLE_PC_LIBS): with a static library in Libs, with a shared one,
# which links it itself, in Libs.private. They name absolute directories, so
# the prefix goes in at install time, when it is known (cmake --install
# --prefix, or cpack's own).
set(pc_prefix "@pc_prefix@")
set(pc_libdir ${CMAKE_INSTALL_LIBDIR})
set(pc_includedir ${CMAKE_INSTALL_INCLUDEDIR})
set(pc_version ${PROJECT_VERSION})
set(pc_host_posix "on the terminal")
set(pc_host_web "in the browser, built with emscripten")
set(pc_host_windows "on the Windows console")
set(pc_host ${pc_host_${CONSOLE_HOST}})
if(BUILD_SHARED_LIBS)
  set(pc_libs "")
  set(pc_libs_private "${CONSOLE_PC_LIBS}")
else()
  set(pc_libs "${CONSOLE_PC_LIBS}")
  set(pc_libs_private "")
endif()
foreach(module IN ITEMS pcconsole console)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${module}.pc.in ${PROJECT_BINARY_DIR}/${module}.pc.in @ONLY)
  install(CODE "
    set(pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/${module}.pc.in\" \"${PROJECT_BINARY_DIR}/${module}.pc\" @ONLY)"
    COMPONENT library)
  install(FILES ${PROJECT_BINARY_DIR}/${module}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT library)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
