# The build's version text: the project version, and the commit when built
# from a git checkout ("0.1.0 (commit 1a2b3c4d5e6f)", "+" when the tree had
# uncommitted changes). It is written at every build, not only at configure
# time, so a commit made since is never shown stale; the file is rewritten
# only when the text changes, so nothing else rebuilds.
set(QS_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/BuildVersion.cpp)
add_custom_target(qs_version_text
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${QS_VERSION_SOURCE}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${QS_VERSION_SOURCE}
  COMMENT "Version text"
  VERBATIM)
add_library(qs_version STATIC ${QS_VERSION_SOURCE})
add_dependencies(qs_version qs_version_text)
target_include_directories(qs_version PUBLIC ${CMAKE_SOURCE_DIR})
