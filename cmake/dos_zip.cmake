# The DOS edition as one zip: the six .COM files, a short README and the
# licence, every name 8.3. `cmake --build --preset dos --target dos_zip`.
include(${CMAKE_CURRENT_LIST_DIR}/release_zip.cmake)
set(programs)
foreach(program IN LISTS CONSOLE_PROGRAMS)
  get_target_property(file ${program} CONSOLE_DOS_FILE)
  list(APPEND programs ${file} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${file})
endforeach()
console_release_zip(TARGET dos_zip NAME console-programs-${PROJECT_VERSION}-dos FOLDER CONSOLE
  TEXTS README.TXT ${PROJECT_SOURCE_DIR}/packaging/dos/README.TXT.in
        LICENSE.TXT ${PROJECT_SOURCE_DIR}/LICENSE
  PROGRAMS ${programs}
  DEPENDS ${CONSOLE_PROGRAMS})
