# The browser edition's toolchain: emscripten's own toolchain file, found
# where the emcc on the PATH lives (through its links: Debian's is a link to
# emscripten's folder in /usr/share).
find_program(emcc_path emcc NO_CACHE)
if(NOT emcc_path)
  message(FATAL_ERROR "The browser edition needs emscripten's emcc on the PATH")
endif()
get_filename_component(emcc_path ${emcc_path} REALPATH)
get_filename_component(emscripten_root ${emcc_path} DIRECTORY)
set(emscripten_toolchain ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${emscripten_toolchain})
  message(FATAL_ERROR "No cmake/Modules/Platform/Emscripten.cmake beside ${emcc_path}")
endif()
include(${emscripten_toolchain})
