# cmake -DSOURCE_DIR=dir -P zip_entry_times.cmake ENTRY..., run in the zip's
# root: dates every entry by the commit the tree was made from, so a
# release's files carry its day and the same commit the same bytes. A source
# tarball holds that time in commit_time.txt; a git tree asks git; a tree
# with neither gets 1980-01-02, the first day a zip's time holds in every
# zone.
file(STRINGS ${SOURCE_DIR}/cmake/commit_time.txt commit_time LIMIT_COUNT 1)
if(NOT commit_time MATCHES "^[0-9]+$")
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed ERROR_QUIET)
  if(git_failed OR NOT commit_time MATCHES "^[0-9]+$")
    set(commit_time 315619200)
  endif()
endif()
# The entries follow the script's own name among the arguments.
set(entries)
set(after_script FALSE)
foreach(i RANGE ${CMAKE_ARGC})
  if(after_script)
    list(APPEND entries ${CMAKE_ARGV${i}})
  elseif(CMAKE_ARGV${i} STREQUAL CMAKE_SCRIPT_MODE_FILE)
    set(after_script TRUE)
  endif()
endforeach()
execute_process(COMMAND touch -d @${commit_time} ${entries} COMMAND_ERROR_IS_FATAL ANY)
