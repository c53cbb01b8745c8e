# The browser build (emcmake; scripts/web.sh runs it): what every target of
# ours needs from Debian's emscripten, and the page for the executable.
# QS_WEB_PREFIX is the library prefix scripts/web-deps.sh built.

# Exceptions are off by default in emscripten; the engine reports with them.
# libc++ 13 has coroutines only as <experimental/coroutine> (engine/shim/Coroutine.h).
target_compile_options(qs_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(qs_options INTERFACE -fexceptions)
# Both optimisation levels above -O2 make the download bigger for no visible gain.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
# The header-only JSON library comes from the prefix, never from /usr/include.
set(nlohmann_json_DIR ${QS_WEB_PREFIX}/share/cmake/nlohmann_json CACHE PATH "" FORCE)

# qs_web_page(TARGET): the executable becomes quillsong.js + .wasm + .data at
# the top of the build folder, beside index.html.
function(qs_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    -O2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    # SDL 2.26 opens audio through these; this emscripten leaves them out.
    # (From a file: their "$" would not survive the build tool and the shell.)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json
    --pre-js ${web}/pre.js
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
  configure_file(${web}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
