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
# the top of the build folder; TARGET_site puts them together with the page,
# the service worker, the manifest, the icons and the music as the site to
# serve, in site/ (web/make-site.py: content-hashed names, precompressed copies).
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
    # The page glue (engine/backend/web) hands strings back through the heap.
    -sEXPORTED_FUNCTIONS=@${web}/exported-funcs.json
    --pre-js ${web}/pre.js
    --preload-file ${CMAKE_BINARY_DIR}/web-assets@/assets)
  # The packed copy of the assets (web/pack-assets.sh): made again when any
  # asset changes, and the module is linked again after it. The music is
  # packed apart (web-music/): the page fetches it after the first frame.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set(stamp ${CMAKE_BINARY_DIR}/web-assets.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND bash ${web}/pack-assets.sh ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/web-assets
                             ${CMAKE_BINARY_DIR}/web-music
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${assets} ${web}/pack-assets.sh
                     COMMENT "Packing the assets for the page")
  add_custom_target(${target}_assets DEPENDS ${stamp})
  add_dependencies(${target} ${target}_assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${stamp})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB icons CONFIGURE_DEPENDS ${web}/icons/*.png)
  set(site_stamp ${CMAKE_BINARY_DIR}/site.stamp)
  add_custom_command(OUTPUT ${site_stamp}
                     COMMAND ${Python3_EXECUTABLE} ${web}/make-site.py ${CMAKE_BINARY_DIR} ${web}
                             ${CMAKE_BINARY_DIR}/web-music ${CMAKE_BINARY_DIR}/site
                     COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
                     DEPENDS ${target} ${stamp} ${web}/make-site.py ${web}/index.html ${web}/sw.js
                             ${web}/manifest.webmanifest ${icons}
                     COMMENT "Making the site (hashed names, precompressed copies)")
  add_custom_target(${target}_site ALL DEPENDS ${site_stamp})
endfunction()
