# The static libraries of the browser build, from the prefix of
# scripts/web-deps.sh, by full path and in link order (users before what they use).
if(NOT QS_WEB_PREFIX OR NOT EXISTS ${QS_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "QS_WEB_PREFIX must name a finished prefix of scripts/web-deps.sh (scripts/web.sh sets it)")
endif()
add_library(qs_web_libraries INTERFACE)
target_include_directories(qs_web_libraries SYSTEM INTERFACE ${QS_WEB_PREFIX}/include ${QS_WEB_PREFIX}/include/SDL2)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image harfbuzz freetype vorbisfile vorbis ogg png16 z SDL2)
  set(file ${QS_WEB_PREFIX}/lib/lib${lib}.a)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "missing ${file}: rebuild the prefix (rm -rf ${QS_WEB_PREFIX})")
  endif()
  target_link_libraries(qs_web_libraries INTERFACE ${file})
endforeach()
