# Emscripten's linker runs its JavaScript tools under node, and they require
# the parser acorn. Debian's emscripten has it from node-acorn in
# /usr/share/nodejs, where only Debian's own node looks: under a node from
# elsewhere a link needs NODE_PATH there. The links carry it themselves, as a
# linker launcher, so that a build works from any shell, whatever it set.

# The link launcher that gives emscripten's node its acorn, in VARIABLE: empty
# when that node finds acorn by itself.
function(pcconsole_emscripten_link_launcher variable)
  set(${variable} "" PARENT_SCOPE)
  # em-config names its node as a Python list: ['/usr/bin/node', ...].
  find_program(em_config em-config HINTS ${EMSCRIPTEN_ROOT_PATH} NO_CACHE)
  if(NOT em_config)
    return()
  endif()
  execute_process(COMMAND ${em_config} NODE_JS
    OUTPUT_VARIABLE node_words OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX MATCHALL "'[^']*'" node "${node_words}")
  string(REPLACE "'" "" node "${node}")
  if(NOT node)
    return()
  endif()
  # A require from the tools' folder looks where their own does.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NODE_PATH ${node} -e "require('acorn')"
    WORKING_DIRECTORY ${EMSCRIPTEN_ROOT_PATH}/tools
    RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT missing)
    return()
  endif()
  find_path(PCCONSOLE_ACORN_FOLDER acorn/package.json
    PATHS /usr/share/nodejs /usr/lib/nodejs /usr/lib/node_modules /usr/local/lib/node_modules
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT PCCONSOLE_ACORN_FOLDER)
    message(WARNING "Emscripten's node (${node}) finds no acorn, which its linker needs: "
      "install Debian's node-acorn, or give the folder that holds acorn/ as "
      "-DPCCONSOLE_ACORN_FOLDER=PATH")
    return()
  endif()
  set(${variable} ${CMAKE_COMMAND} -E env NODE_PATH=${PCCONSOLE_ACORN_FOLDER} PARENT_SCOPE)
endfunction()
