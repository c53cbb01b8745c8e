add_test(NAME install_deps_without_root COMMAND ${QS_TEST_LAUNCHER} bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/install_deps_test.sh
                                                ${CMAKE_SOURCE_DIR})
set_tests_properties(install_deps_without_root PROPERTIES LABELS scripts)
add_test(NAME desktop_install COMMAND ${QS_TEST_LAUNCHER} bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/install_test.sh ${CMAKE_BINARY_DIR}
                                        ${CMAKE_SOURCE_DIR})
add_test(NAME debian_package COMMAND ${QS_TEST_LAUNCHER} bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/debian_package_test.sh ${CMAKE_BINARY_DIR}
                                       ${CMAKE_SOURCE_DIR})
# Both install the same build; cpack's staging folder is shared.
set_tests_properties(desktop_install debian_package PROPERTIES LABELS install RESOURCE_LOCK qs_install
                                                              SKIP_RETURN_CODE 77)
add_test(NAME licence_files COMMAND ${QS_TEST_LAUNCHER} bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/licences_test.sh
                                    ${CMAKE_SOURCE_DIR})
set_tests_properties(licence_files PROPERTIES LABELS scripts)
