# Each .exe's version resource, which Explorer's Properties and Task Manager
# show: the release's version, the program's line from its manual page's
# NAME, and the licence's copyright line. Compiled by windres alone, apart
# from the C++ sources' compile options.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CONSOLE_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)

function(console_version_resource name)
  set(manual ${PROJECT_SOURCE_DIR}/man/${name}.1.in)
  file(STRINGS ${manual} named REGEX "^${name} \\\\- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^${name} \\\\- " "" description "${named}")
  if(description STREQUAL "")
    message(FATAL_ERROR "${manual} has no line \"${name} \\- what it does\"")
  endif()
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${resource} @ONLY)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} --output-format=coff ${resource} ${object}
    DEPENDS ${resource}
    COMMENT "Compiling the version resource of ${name}.exe"
    VERBATIM)
  target_sources(${name} PRIVATE ${object})
endfunction()
