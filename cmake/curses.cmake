# Finds the wide-character curses library for the terminal display and sets
#   CONSOLE_CURSES_LIBRARIES        what to link (PkgConfig::NCURSESW when the
#                                   module was found)
#   CONSOLE_CURSES_FROM_PKG_CONFIG  whether it was: the installed package
#                                   looks for it the same way
#   CONSOLE_CURSES_INCLUDE_DIRS     where <curses.h> and <term.h> are
#   CONSOLE_CURSES_CFLAGS           the library's own compile flags
# pkg-config's ncursesw module first (Linux); else a plain search, for
# systems whose curses ships no .pc file (macOS, the BSDs), where the one
# library carries the wide functions.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(NCURSESW QUIET IMPORTED_TARGET GLOBAL ncursesw)
endif()

if(NCURSESW_FOUND)
  set(CONSOLE_CURSES_FROM_PKG_CONFIG ON)
  set(CONSOLE_CURSES_LIBRARIES PkgConfig::NCURSESW)
  # Its flags (feature-test macros) are the display's alone, not every target's.
  set(CONSOLE_CURSES_CFLAGS ${NCURSESW_CFLAGS_OTHER})
  set_property(TARGET PkgConfig::NCURSESW PROPERTY INTERFACE_COMPILE_OPTIONS "")
  # The module's headers may sit in their own folder, beside a narrow curses.h.
  find_path(CONSOLE_CURSES_INCLUDE_DIR curses.h
    HINTS ${NCURSESW_INCLUDE_DIRS}
    PATH_SUFFIXES ncursesw
    NO_DEFAULT_PATH)
  if(NOT CONSOLE_CURSES_INCLUDE_DIR)
    find_path(CONSOLE_CURSES_INCLUDE_DIR curses.h PATH_SUFFIXES ncursesw)
  endif()
else()
  set(CONSOLE_CURSES_FROM_PKG_CONFIG OFF)
  find_library(CONSOLE_CURSES_LIBRARY NAMES ncursesw ncurses curses)
  find_library(CONSOLE_TINFO_LIBRARY NAMES tinfow tinfo)
  find_path(CONSOLE_CURSES_INCLUDE_DIR curses.h PATH_SUFFIXES ncursesw)
  if(NOT CONSOLE_CURSES_LIBRARY OR NOT CONSOLE_CURSES_INCLUDE_DIR)
    message(FATAL_ERROR
      "No curses library with wide-character support was found: install the "
      "ncurses development package (Debian and Ubuntu: libncurses-dev; Fedora: "
      "ncurses-devel; Arch: ncurses; Alpine: ncurses-dev; Homebrew: ncurses), "
      "or point CMAKE_PREFIX_PATH at it.")
  endif()
  set(CONSOLE_CURSES_LIBRARIES ${CONSOLE_CURSES_LIBRARY})
  if(CONSOLE_TINFO_LIBRARY)
    list(APPEND CONSOLE_CURSES_LIBRARIES ${CONSOLE_TINFO_LIBRARY})
  endif()
  # Older headers declare the wide functions only under X/Open's extended set.
  set(CONSOLE_CURSES_CFLAGS -D_XOPEN_SOURCE_EXTENDED)
endif()
set(CONSOLE_CURSES_INCLUDE_DIRS ${CONSOLE_CURSES_INCLUDE_DIR})
message(STATUS "curses: ${CONSOLE_CURSES_LIBRARIES} (headers in ${CONSOLE_CURSES_INCLUDE_DIRS})")
