# The archive users receive holds machine code, which every compiler links.
# With link-time optimisation on, GCC writes the library's objects fat:
# machine code beside its own bytecode, which the programs' optimising link
# reads and the install takes out again, as only this GCC reads it. A
# compiler without fat objects builds the library without link-time
# optimisation. A shared library is machine code already.

# The library's targets, whose objects go into the archive.
function(console_archive_machine_code)
  if(BUILD_SHARED_LIBS OR NOT CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(TARGET ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -ffat-lto-objects)
    set_property(TARGET ${ARGN} PROPERTY CONSOLE_ARCHIVE_BYTECODE ON)
  else()
    set_property(TARGET ${ARGN} PROPERTY INTERPROCEDURAL_OPTIMIZATION OFF)
  endif()
endfunction()

# After the archive of target is installed into destination (of component):
# the bytecode and its debug information taken out of its objects.
function(console_install_machine_code_only target destination component)
  get_target_property(bytecode ${target} CONSOLE_ARCHIVE_BYTECODE)
  if(NOT bytecode)
    return()
  endif()
  set(archive "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\"
        --remove-section=.gnu.lto_* --remove-section=.gnu.debuglto_*
        --enable-deterministic-archives \"${archive}\"
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"Could not take the link-time bytecode out of ${archive}\")
    endif()"
    COMPONENT ${component})
endfunction()
