# Programs of one's own on the console library, beyond add_executable and
# target_link_libraries(... pcconsole::console):
#
# pcconsole_add_page(TARGET name PROGRAMS program... [OUTPUT_DIRECTORY dir]
#                    [TITLE text] [ABOUT text] [LANGUAGE code] [SERVE_HINT text])
#   With emscripten against the library's web install: a folder (dir, by
#   default name/ in the current build folder) that any static web server
#   serves, holding index.html with a picker of the programs, the page's
#   scripts and style, the glyphs (font.js) and each program's .js and .wasm.
#   TITLE is the page's title (the project's name by default); ABOUT heads
#   the footer's line that credits the glyphs; LANGUAGE is that of the
#   programs' text, for screen readers (en by default); SERVE_HINT follows
#   "Open this page from a web server" where the page is opened as a file.
#
# pcconsole_link_runtime_statically(program)
#   The C and C++ runtimes linked into the program where it would need them
#   beside it: with mingw-w64 the .exe then needs no DLL but Windows' own.

include(${CMAKE_CURRENT_LIST_DIR}/pcconsole_node_path.cmake)

function(pcconsole_link_runtime_statically program)
  if(MINGW)
    target_link_options(${program} PRIVATE -static)
  endif()
endfunction()

# Text for the page's HTML, and for a JavaScript string in single quotes there.
function(_pcconsole_html_text variable text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
function(_pcconsole_script_text variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "'" "\\'" text "${text}")
  string(REPLACE "<" "\\x3C" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

function(pcconsole_add_page)
  cmake_parse_arguments(PARSE_ARGV 0 page "" "TARGET;OUTPUT_DIRECTORY;TITLE;ABOUT;LANGUAGE;SERVE_HINT"
    "PROGRAMS")
  if(page_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pcconsole_add_page: unknown arguments ${page_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT page_TARGET OR NOT page_PROGRAMS)
    message(FATAL_ERROR "pcconsole_add_page needs a TARGET and at least one program in PROGRAMS")
  endif()
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "pcconsole_add_page makes a page for the browser: configure with emscripten "
      "(emcmake cmake ...) against the console library's web install")
  endif()
  # The web install names its page's files beside this module; the tree that
  # builds the library names its own.
  if(NOT DEFINED PCCONSOLE_PAGE_FILES)
    include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pcconsole_page_files.cmake)
  endif()
  if(NOT page_OUTPUT_DIRECTORY)
    set(page_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${page_TARGET})
  endif()
  if(NOT DEFINED page_TITLE)
    set(page_TITLE ${PROJECT_NAME})
  endif()
  if(NOT page_LANGUAGE)
    set(page_LANGUAGE en)
  endif()

  # What index.html fills in.
  _pcconsole_html_text(PAGE_TITLE "${page_TITLE}")
  _pcconsole_html_text(PAGE_LANGUAGE "${page_LANGUAGE}")
  set(PAGE_ABOUT "")
  if(page_ABOUT)
    _pcconsole_html_text(PAGE_ABOUT "${page_ABOUT} ")
  endif()
  set(PAGE_SERVE_HINT "")
  if(page_SERVE_HINT)
    _pcconsole_script_text(PAGE_SERVE_HINT ": ${page_SERVE_HINT}")
  endif()
  set(PAGE_OPTIONS "")
  foreach(program IN LISTS page_PROGRAMS)
    _pcconsole_html_text(option "${program}")
    string(APPEND PAGE_OPTIONS "\n        <option>${option}</option>")
  endforeach()

  set(outputs "")
  foreach(file IN LISTS PCCONSOLE_PAGE_FILES)
    get_filename_component(name ${file} NAME)
    set(output ${page_OUTPUT_DIRECTORY}/${name})
    if(name STREQUAL "index.html")
      configure_file(${file} ${output} @ONLY)
    else()
      add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${output}
        DEPENDS ${file})
    endif()
    list(APPEND outputs ${output})
  endforeach()

  set(launcher_asked OFF)
  foreach(program IN LISTS page_PROGRAMS)
    if(NOT TARGET ${program})
      message(FATAL_ERROR "pcconsole_add_page: ${program} is not a target of this build")
    endif()
    get_target_property(type ${program} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      message(FATAL_ERROR "pcconsole_add_page: ${program} is not an executable (add_executable)")
    endif()
    # Its link runs emscripten's JavaScript tools.
    get_target_property(launcher ${program} CXX_LINKER_LAUNCHER)
    if(NOT launcher)
      if(NOT launcher_asked)
        pcconsole_emscripten_link_launcher(link_launcher)
        set(launcher_asked ON)
      endif()
      if(link_launcher)
        set_property(TARGET ${program} PROPERTY CXX_LINKER_LAUNCHER ${link_launcher})
      endif()
    endif()
    # The page loads NAME.js and NAME.wasm, whatever the target's output is called.
    set(script ${page_OUTPUT_DIRECTORY}/${program}.js)
    set(module ${page_OUTPUT_DIRECTORY}/${program}.wasm)
    add_custom_command(OUTPUT ${script} ${module}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${script}
      COMMAND ${CMAKE_COMMAND} -E copy
              $<TARGET_FILE_DIR:${program}>/$<TARGET_FILE_BASE_NAME:${program}>.wasm ${module}
      DEPENDS ${program})
    list(APPEND outputs ${script} ${module})
  endforeach()

  add_custom_target(${page_TARGET} ALL DEPENDS ${outputs})
endfunction()
