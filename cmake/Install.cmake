# Desktop install: the executable in games/, its run-time modules in
# lib/games/quillsong/ (reached as lib/quillsong/, where the game looks),
# the assets where the game looks for them (share/quillsong/assets, found
# from games/ without --assets), a menu entry, its icon, the software-centre
# entry, the man page, and the licences and credits in share/doc/quillsong.
# The Debian package is made from the same rules: cpack -G DEB in the build
# folder (docs/packaging.md). `cmake --install --strip` strips the game and
# its modules; cpack strips them too and puts their symbols in a separate
# -dbgsym package.
include(GNUInstallDirs)

set(QS_INSTALL_GAMESDIR games CACHE STRING "Where the executable goes, under the prefix")
# The fonts the game ships are the unmodified files of Debian's font
# packages: where those are there, the install links them instead of
# carrying a second copy, and the Debian package depends on them.
set(QS_SYSTEM_FONTS_DIR /usr/share/fonts/truetype)
set(QS_FONT_FILES lato/Lato-Regular.ttf lato/Lato-Bold.ttf quicksand/Quicksand-Regular.ttf
                  quicksand/Quicksand-Bold.ttf)
set(system_fonts_there ON)
foreach(font ${QS_FONT_FILES})
  get_filename_component(name ${font} NAME)
  if(NOT EXISTS ${QS_SYSTEM_FONTS_DIR}/${font})
    set(system_fonts_there OFF)
  else()
    file(SHA256 ${QS_SYSTEM_FONTS_DIR}/${font} system_hash)
    file(SHA256 ${CMAKE_SOURCE_DIR}/assets/fonts/${name} our_hash)
    if(NOT system_hash STREQUAL our_hash)
      set(system_fonts_there OFF)
    endif()
  endif()
endforeach()
# AUTO looks again at every configure, so installing the font packages later is enough.
set(QS_LINK_SYSTEM_FONTS AUTO CACHE STRING
    "Link the Debian font packages' files instead of installing copies: ON, OFF, or AUTO (when they are there)")
if(QS_LINK_SYSTEM_FONTS STREQUAL "AUTO")
  set(qs_link_fonts ${system_fonts_there})
else()
  set(qs_link_fonts ${QS_LINK_SYSTEM_FONTS})
endif()

install(TARGETS quillsong RUNTIME DESTINATION ${QS_INSTALL_GAMESDIR})
# Modules loaded at run time, from lib/quillsong/ beside the executable's
# folder (engine/core/ModuleFiles.h). They live in lib/games/quillsong/ and
# lib/quillsong is a link to it: they are the game's private plugins, not
# libraries for the dynamic linker, and a package whose shared objects sit
# right under lib/ gets ldconfig calls it has no use for.
foreach(module qs_video_ffmpeg qs_platform_sdl qs_sound_sdl)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION lib/games/quillsong)
  endif()
endforeach()
install(CODE [[
  set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/quillsong")
  if(IS_DIRECTORY "${link}" AND NOT IS_SYMLINK "${link}")
    file(REMOVE_RECURSE "${link}")  # the folder an older install made
  endif()
  file(CREATE_LINK games/quillsong "${link}" SYMBOLIC)
]])

if(qs_link_fonts)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillsong/assets
          PATTERN "*.ttf" EXCLUDE)
  # Relative links in an install to /usr (a package's, staged in DESTDIR:
  # what Debian wants), absolute ones from any other prefix.
  install(CODE "set(QS_FONT_FILES \"${QS_FONT_FILES}\")\nset(QS_SYSTEM_FONTS_DIR \"${QS_SYSTEM_FONTS_DIR}\")")
  install(CODE [[
    foreach(font ${QS_FONT_FILES})
      get_filename_component(name ${font} NAME)
      set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/quillsong/assets/fonts/${name}")
      if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        set(target "../../../fonts/truetype/${font}")
      else()
        set(target "${QS_SYSTEM_FONTS_DIR}/${font}")
      endif()
      file(REMOVE "${link}")
      message(STATUS "Linking: ${link} -> ${target}")
      file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    endforeach()
  ]])
else()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillsong/assets)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/quillsong.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/tools/icon/quillsong.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The software-centre entry: its screenshots are docs/images/ where the
# project publishes them.
set(QS_SCREENSHOT_BASE_URL "https://quillsong.invalid/docs/images" CACHE STRING
    "Web address of docs/images/, for the screenshots of the AppStream entry")
set(packaging ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quillsong.metainfo.xml ${packaging}/quillsong.metainfo.xml @ONLY)
install(FILES ${packaging}/quillsong.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page and the changelog, compressed the way Debian wants them
# (gzip -9n: no name or time inside, so the same input gives the same file).
configure_file(${CMAKE_SOURCE_DIR}/packaging/quillsong.6 ${packaging}/quillsong.6 @ONLY)
find_program(QS_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${packaging}/quillsong.6.gz
                   COMMAND ${QS_GZIP} -9nc ${packaging}/quillsong.6 > ${packaging}/quillsong.6.gz
                   DEPENDS ${packaging}/quillsong.6)
add_custom_command(OUTPUT ${packaging}/changelog.gz
                   COMMAND ${QS_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${packaging}/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(qs_packaging_files ALL DEPENDS ${packaging}/quillsong.6.gz ${packaging}/changelog.gz)
install(FILES ${packaging}/quillsong.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# What the licences ask to travel with the game: our licence, the credits
# of every third-party part, and the machine-readable copyright file.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/quillsong)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/CREDITS.md ${CMAKE_SOURCE_DIR}/LICENSE
              ${packaging}/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillsong)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillsong")
set(CPACK_PACKAGE_CONTACT "Quillsong team <team@quillsong.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-placement puzzle: write words across a board that grows")
# The extended description: paragraphs the control file gets with their
# continuation indent and " ." between them (CPack adds both).
set(CPACK_PACKAGE_DESCRIPTION
    "Quillsong is a single-player word puzzle. Pick a word card and drag it
across the board, one letter per cell. Cross the letters that match, and
wear a letter out by using it three times: it leaves the board and a new
card comes in.

Every placed letter fills the bar; a full bar lets you unlock a locked
tile, and the board grows. Play the endless board for a high score, or the
twenty boards of the level mode. An interrupted run comes back on the next
start.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library packages the executable and its modules need, read from their
# ELF files by dpkg-shlibdeps; the fonts when they are linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(qs_link_fonts)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lato, fonts-quicksand")
endif()
# Stripped binaries in the package, their symbols in quillsong-dbgsym (.ddeb).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
