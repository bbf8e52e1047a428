# The Windows edition as one zip: the six .exe, stripped, and a short
# README and the licence. `cmake --build --preset windows --target windows_zip`.
set(CONSOLE_ZIP_NAME console-programs-${PROJECT_VERSION}-windows-x86_64)
set(CONSOLE_ZIP ${PROJECT_BINARY_DIR}/${CONSOLE_ZIP_NAME}.zip)
set(zip_root ${PROJECT_BINARY_DIR}/zip)
set(zip_dir ${zip_root}/${CONSOLE_ZIP_NAME})
# The README names the version; the licence goes beside it.
string(REGEX REPLACE "." "=" VERSION_UNDERLINE "${PROJECT_VERSION} ")
set(readme ${PROJECT_BINARY_DIR}/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${readme} @ONLY)
set(licence ${PROJECT_SOURCE_DIR}/LICENSE)

set(strip_each)
foreach(program IN LISTS CONSOLE_PROGRAMS)
  list(APPEND strip_each COMMAND ${CMAKE_STRIP} -o ${zip_dir}/${program}.exe $<TARGET_FILE:${program}>)
endforeach()

add_custom_command(OUTPUT ${CONSOLE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  ${strip_each}
  COMMAND ${CMAKE_COMMAND} -E copy ${readme} ${zip_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${zip_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E tar cf ${CONSOLE_ZIP} --format=zip ${CONSOLE_ZIP_NAME}
  DEPENDS ${CONSOLE_PROGRAMS} ${readme} ${licence}
  COMMENT "Packing ${CONSOLE_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${CONSOLE_ZIP})
