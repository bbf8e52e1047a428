# The Windows edition as one zip: the six .exe, stripped, and a short
# README and the licence. `cmake --build --preset windows --target windows_zip`.
set(CONSOLE_ZIP_NAME console-programs-${PROJECT_VERSION}-windows-x86_64)
set(CONSOLE_ZIP ${PROJECT_BINARY_DIR}/${CONSOLE_ZIP_NAME}.zip)
set(zip_root ${PROJECT_BINARY_DIR}/zip)
set(zip_dir ${zip_root}/${CONSOLE_ZIP_NAME})
# The README names the version; the licence goes beside it. Both with CRLF
# line ends, which every Windows editor shows as lines.
string(REGEX REPLACE "." "=" VERSION_UNDERLINE "${PROJECT_VERSION} ")
set(readme ${PROJECT_BINARY_DIR}/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${readme} @ONLY
  NEWLINE_STYLE CRLF)
set(licence ${PROJECT_BINARY_DIR}/LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${licence} @ONLY NEWLINE_STYLE CRLF)

# The zip's entries in one order, each with one time (a zip's is the local
# time, here UTC's) and one mode, and no other of the files' times or
# owners: the same commit gives the same bytes, whatever the umask.
find_program(CONSOLE_ZIP_TOOL zip REQUIRED)
find_program(CONSOLE_TOUCH touch REQUIRED)
find_program(CONSOLE_CHMOD chmod REQUIRED)
set(zip_time @315619200) # 1980-01-02, the first day a zip's time holds in every zone
set(strip_each)
set(texts ${CONSOLE_ZIP_NAME}/LICENSE.txt ${CONSOLE_ZIP_NAME}/README.txt)
set(programs)
foreach(program IN LISTS CONSOLE_PROGRAMS)
  # Stripped with the link's header kept, which has no time stamp: strip
  # would stamp its own time.
  list(APPEND strip_each
    COMMAND ${CMAKE_STRIP} --preserve-dates -o ${zip_dir}/${program}.exe $<TARGET_FILE:${program}>)
  list(APPEND programs ${CONSOLE_ZIP_NAME}/${program}.exe)
endforeach()
set(entries ${texts} ${programs})
list(SORT entries)

add_custom_command(OUTPUT ${CONSOLE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  ${strip_each}
  COMMAND ${CMAKE_COMMAND} -E copy ${readme} ${zip_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${zip_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CONSOLE_CHMOD} 0644 ${texts}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CONSOLE_CHMOD} 0755 ${programs}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CONSOLE_TOUCH} -d ${zip_time} ${entries}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CONSOLE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E env TZ=UTC
    ${CONSOLE_ZIP_TOOL} -q -X ${CONSOLE_ZIP} ${entries}
  DEPENDS ${CONSOLE_PROGRAMS} ${readme} ${licence}
  COMMENT "Packing ${CONSOLE_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${CONSOLE_ZIP})
