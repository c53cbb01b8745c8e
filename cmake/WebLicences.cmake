# The browser build ships the page's libraries compiled in and the fonts and
# the word list in its data: their licences, ours and the credits go into
# licenses/ beside the page (licenses/index.html lists them; the page links
# it as its licence). Copied at configure time, and again when one changes.
set(QS_WEB_LICENCE_FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS.md
                         ${CMAKE_SOURCE_DIR}/assets/fonts/Quicksand-LICENSE.txt
                         ${CMAKE_SOURCE_DIR}/assets/fonts/Lato-LICENSE.txt
                         ${CMAKE_SOURCE_DIR}/assets/words/LICENSE-scowl.txt)
file(GLOB licences CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/licenses/*)
list(APPEND QS_WEB_LICENCE_FILES ${licences})
file(COPY ${QS_WEB_LICENCE_FILES} DESTINATION ${CMAKE_BINARY_DIR}/licenses)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QS_WEB_LICENCE_FILES})
