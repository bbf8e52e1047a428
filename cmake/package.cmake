# The Debian package: the six programs, their manual pages and the console
# library for building programs of one's own.
set(CONSOLE_PACKAGE_MAINTAINER "Console programs maintainers <maintainers@console-programs.invalid>"
  CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME console-programs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Console programs")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six interactive text-mode programs of the PC for the terminal")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "trail, marquee, average, pairsum, complement and fibonacci: small interactive"
  "programs on an 80x25 text page, behaving as they do on the PC."
  "The console library they are built on comes with them, as a CMake package"
  "(find_package(pcconsole)) and a pkg-config module (pcconsole).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CONSOLE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Building on the library needs the ncursesw development files.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libncurses-dev, pkg-config, cmake")
find_program(CONSOLE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CONSOLE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # The programs carry the C++ runtime and ncursesw in them; the terminal
  # descriptions they read come with the essential ncurses-base.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()

include(CPack)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake)
endif()
