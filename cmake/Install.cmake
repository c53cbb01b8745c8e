# Desktop install: the executable in bin/, its run-time modules in
# lib/quillsong/, the assets where the game looks for them
# (share/quillsong/assets, found from bin/ without --assets), a menu entry and
# its icon in the freedesktop places. The Debian package is made
# from the same rules: cpack -G DEB in the build folder.
include(GNUInstallDirs)

install(TARGETS quillsong RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Modules loaded at run time, from lib/quillsong/ beside bin/ (engine/core/ModuleFiles.h).
foreach(module qs_video_ffmpeg qs_platform_sdl qs_sound_sdl)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION lib/quillsong)
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillsong/assets)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/quillsong.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/tools/icon/quillsong.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillsong)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Quillsong")
set(CPACK_PACKAGE_CONTACT "Quillsong team <team@quillsong.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Word-placement puzzle: write words across a board that grows")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The library packages the executable needs, read from its ELF file by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
