# The root of a cross compiler's target files (headers, libraries, the
# loader), asked of the compiler; one that names none keeps them beside its
# own folder, in <prefix>/<triplet>. Sets CONSOLE_CROSS_SYSROOT and
# CONSOLE_CROSS_PREFIX (the compiler's install prefix).
function(console_find_cross_sysroot compiler triplet)
  find_program(compiler_path ${compiler} NO_CACHE REQUIRED)
  get_filename_component(compiler_path ${compiler_path} REALPATH)
  get_filename_component(prefix ${compiler_path} DIRECTORY)
  get_filename_component(prefix ${prefix} DIRECTORY)
  execute_process(COMMAND ${compiler_path} -print-sysroot
    OUTPUT_VARIABLE sysroot OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(sysroot STREQUAL "" OR sysroot STREQUAL "/")
    set(sysroot ${prefix}/${triplet})
  endif()
  set(CONSOLE_CROSS_SYSROOT ${sysroot} PARENT_SCOPE)
  set(CONSOLE_CROSS_PREFIX ${prefix} PARENT_SCOPE)
endfunction()
