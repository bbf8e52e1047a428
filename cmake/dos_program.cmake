# A program as a DOS .COM: its body, NAME_program, under a main that starts it
# at once (DOS gives no command line to answer), linked flat from offset 100h
# by the project's linker script after its start-up; then its bytes alone go
# to bin/ under its 8.3 name (COMPLEME.COM for complement).

# A program's .COM name, 8.3: its first eight letters, upper case.
function(console_dos_file_name name out)
  string(SUBSTRING ${name} 0 8 short_name)
  string(TOUPPER ${short_name} short_name)
  set(${out} ${short_name}.COM PARENT_SCOPE)
endfunction()

function(console_dos_program name)
  set(main ${CMAKE_BINARY_DIR}/dos_main/${name}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/console/dos/program_main.cpp.in ${main} @ONLY)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${name}_program console_dos_start)
  target_link_options(${name} PRIVATE -T ${CONSOLE_DOS_LINKER_SCRIPT})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CONSOLE_DOS_LINKER_SCRIPT})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/elf)
  console_dos_file_name(${name} file)
  # The release zip takes the .COM by this name.
  set_target_properties(${name} PROPERTIES CONSOLE_DOS_FILE ${file})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}>
            ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${file}
    VERBATIM)
endfunction()
