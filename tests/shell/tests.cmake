add_test(NAME install_deps_without_root COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/install_deps_test.sh
                                                ${CMAKE_SOURCE_DIR})
set_tests_properties(install_deps_without_root PROPERTIES LABELS scripts)
