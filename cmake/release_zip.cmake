# One edition's programs, a README and the licence as a release zip, the
# same bytes for the same commit.
#
# console_release_zip(TARGET target NAME zip_name [FOLDER folder]
#   TEXTS entry template ...      configured with @ONLY, CRLF line ends
#   PROGRAMS entry file ...       each file put in the zip as entry
#   [STRIP command ...]           puts a program in as `command -o ENTRY FILE`;
#                                 without it, the file is copied
#   DEPENDS what ...)
#
# Every entry is in FOLDER inside the zip, or at its top without one. A README's template reads the
# version as @PROJECT_VERSION@, with @VERSION_UNDERLINE@ as long as
# "@PROJECT_VERSION@ " under it.
function(console_release_zip)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;NAME;FOLDER" "TEXTS;PROGRAMS;STRIP;DEPENDS")
  set(zip ${PROJECT_BINARY_DIR}/${arg_NAME}.zip)
  set(zip_root ${PROJECT_BINARY_DIR}/zip/${arg_NAME})
  if(arg_FOLDER)
    set(zip_dir ${zip_root}/${arg_FOLDER})
    set(entry_prefix ${arg_FOLDER}/)
  else()
    set(zip_dir ${zip_root})
    set(entry_prefix "")
  endif()

  # The texts with CRLF line ends, which every DOS and Windows editor shows
  # as lines.
  string(REGEX REPLACE "." "=" VERSION_UNDERLINE "${PROJECT_VERSION} ")
  set(texts)
  set(copy_texts)
  set(configured)
  while(arg_TEXTS)
    list(POP_FRONT arg_TEXTS entry template)
    set(text ${PROJECT_BINARY_DIR}/${entry})
    configure_file(${template} ${text} @ONLY NEWLINE_STYLE CRLF)
    list(APPEND texts ${entry_prefix}${entry})
    list(APPEND copy_texts COMMAND ${CMAKE_COMMAND} -E copy ${text} ${zip_dir}/${entry})
    list(APPEND configured ${text})
  endwhile()
  set(programs)
  set(place_programs)
  while(arg_PROGRAMS)
    list(POP_FRONT arg_PROGRAMS entry file)
    list(APPEND programs ${entry_prefix}${entry})
    if(arg_STRIP)
      list(APPEND place_programs COMMAND ${arg_STRIP} -o ${zip_dir}/${entry} ${file})
    else()
      list(APPEND place_programs COMMAND ${CMAKE_COMMAND} -E copy ${file} ${zip_dir}/${entry})
    endif()
  endwhile()

  # The zip's entries in one order, each with the commit's time (a zip's is
  # the local time, here UTC's) and one mode, and no other of the files'
  # times or owners: the same commit gives the same bytes, whatever the umask.
  find_program(CONSOLE_ZIP_TOOL zip REQUIRED)
  find_program(CONSOLE_CHMOD chmod REQUIRED)
  set(entries ${texts} ${programs})
  list(SORT entries)

  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
    ${place_programs}
    ${copy_texts}
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CONSOLE_CHMOD} 0644 ${texts}
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CONSOLE_CHMOD} 0755 ${programs}
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/zip_entry_times.cmake ${entries}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E env TZ=UTC
      ${CONSOLE_ZIP_TOOL} -q -X ${zip} ${entries}
    DEPENDS ${arg_DEPENDS} ${configured}
    COMMENT "Packing ${arg_NAME}.zip"
    VERBATIM)
  add_custom_target(${arg_TARGET} DEPENDS ${zip})
endfunction()
