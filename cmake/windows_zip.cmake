# The Windows edition as one zip: the six .exe, stripped, and a short
# README and the licence. `cmake --build --preset windows --target windows_zip`.
include(${CMAKE_CURRENT_LIST_DIR}/release_zip.cmake)
set(zip_name console-programs-${PROJECT_VERSION}-windows-x86_64)
set(programs)
foreach(program IN LISTS CONSOLE_PROGRAMS)
  list(APPEND programs ${program}.exe $<TARGET_FILE:${program}>)
endforeach()
# Stripped with the link's header kept, which has no time stamp: strip
# would stamp its own time. No folder inside: Explorer's "Extract All" puts
# the files in a folder of the zip's name.
console_release_zip(TARGET windows_zip NAME ${zip_name}
  TEXTS README.txt ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
        LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE
  PROGRAMS ${programs}
  STRIP ${CMAKE_STRIP} --preserve-dates
  DEPENDS ${CONSOLE_PROGRAMS})
