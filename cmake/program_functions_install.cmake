# The package's functions for programs of one's own, on every host, and on
# the web host what pcconsole_add_page makes a page of (the template, the
# scripts, the style and the glyphs), named from beside the functions.
# Takes the package's folder and the component they go with.
function(console_install_program_functions package_dir component)
  install(FILES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pcconsole_program.cmake
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pcconsole_node_path.cmake
    DESTINATION ${package_dir} COMPONENT ${component})
  if(NOT CONSOLE_HOST STREQUAL "web")
    return()
  endif()
  set(page_dir ${CMAKE_INSTALL_DATADIR}/pcconsole/page)
  install(FILES ${CONSOLE_PAGE_FILES} DESTINATION ${page_dir} COMPONENT ${component})
  file(RELATIVE_PATH page_from_package /${package_dir} /${page_dir})
  set(text "# The page's files of this web install, for pcconsole_add_page.\nset(PCCONSOLE_PAGE_FILES \"\")\n")
  foreach(file IN LISTS CONSOLE_PAGE_FILES)
    get_filename_component(name ${file} NAME)
    string(APPEND text
      "list(APPEND PCCONSOLE_PAGE_FILES \"\${CMAKE_CURRENT_LIST_DIR}/${page_from_package}/${name}\")\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/pcconsole_page_files.cmake "${text}")
  install(FILES ${PROJECT_BINARY_DIR}/pcconsole_page_files.cmake DESTINATION ${package_dir}
    COMPONENT ${component})
endfunction()
