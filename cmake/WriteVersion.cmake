# cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P WriteVersion.cmake
set(text "${VERSION}")
find_program(GIT git)
# A checkout owned by another user (a CI root, a shared folder) is still read.
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT} -c safe.directory=* -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit)
    # Only tracked files count: build folders and scratch files are not changes.
    execute_process(COMMAND ${GIT} -c safe.directory=* -C ${SOURCE_DIR} diff --quiet HEAD --
                    RESULT_VARIABLE dirty OUTPUT_QUIET ERROR_QUIET)
    if(dirty EQUAL 1)
      set(commit "${commit}+")
    endif()
    set(text "${VERSION} (commit ${commit})")
  endif()
endif()
set(content "// Written by cmake/WriteVersion.cmake at build time.\n#include \"game/startup/BuildVersion.h\"\n\nnamespace qs::game {\nstd::string_view BuildVersion() { return \"${text}\"; }\n}  // namespace qs::game\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUT} "${content}")
endif()
