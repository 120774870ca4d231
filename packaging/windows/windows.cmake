# The Windows build's tests, run under wine (CMAKE_CROSSCOMPILING_EMULATOR) in
# a fresh prefix that plays a Japanese Windows, and the zip's layout.
include(packaging/windows/resources.cmake)
install(TARGETS vantrel RUNTIME DESTINATION bin)
install(FILES resources/icon.ico DESTINATION share/vantrel)

# The zip's folder, refreshed with every build of the program: the stripped
# program, Tcl's and Tk's script libraries where Tcl looks for them
# (<program folder>/../lib) and the window's icon.
set(VANTREL_STAGE ${CMAKE_BINARY_DIR}/zip/vantrel)
find_program(VANTREL_STRIP x86_64-w64-mingw32-strip REQUIRED)
add_custom_command(TARGET vantrel POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTREL_STAGE}/bin ${VANTREL_STAGE}/share/vantrel
  COMMAND ${VANTREL_STRIP} -o ${VANTREL_STAGE}/bin/vantrel.exe $<TARGET_FILE:vantrel>
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VANTREL_WIN_PREFIX}/lib/tcl8.6
          ${VANTREL_STAGE}/lib/tcl8.6
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VANTREL_WIN_PREFIX}/lib/tk8.6
          ${VANTREL_STAGE}/lib/tk8.6
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VANTREL_STAGE}/lib/tk8.6/demos
          ${VANTREL_STAGE}/lib/tk8.6/images
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/icon.ico
          ${VANTREL_STAGE}/share/vantrel/icon.ico
  COMMENT "Staging the zip's folder"
  VERBATIM)
# Which archive members the link took, for the test that every one of them
# has its licence in the notices.
target_link_options(vantrel PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/vantrel.map)

# vantrel's licence and the licences of what vantrel.exe links, beside bin/.
file(GLOB VANTREL_KEPT_LICENCES ${VANTREL_WIN_PREFIX}/licenses/*/*)
# The setup's licence page shows LICENSE too, its paragraphs unwrapped.
set(VANTREL_LICENCE_PAGE ${CMAKE_BINARY_DIR}/licence-page.txt)
set(VANTREL_LICENCE_TEXTS ${VANTREL_STAGE}/LICENSE.txt ${VANTREL_STAGE}/THIRD-PARTY-NOTICES.txt
                          ${VANTREL_LICENCE_PAGE})
add_custom_command(
  OUTPUT ${VANTREL_LICENCE_TEXTS}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DPREFIX=${VANTREL_WIN_PREFIX}
          -DVERSION=${PROJECT_VERSION} -DOUT=${VANTREL_STAGE} -DPAGE=${VANTREL_LICENCE_PAGE}
          -P ${CMAKE_SOURCE_DIR}/packaging/windows/licence_texts.cmake
  DEPENDS LICENSE packaging/windows/licence_texts.cmake ${VANTREL_KEPT_LICENCES}
  COMMENT "Writing the licence and the third-party notices"
  VERBATIM)
add_custom_target(vantrel_licence_texts ALL DEPENDS ${VANTREL_LICENCE_TEXTS})

# The release's names and the licence page for the setup program
# (scripts/build-windows.sh).
configure_file(packaging/windows/release.nsh.in ${CMAKE_BINARY_DIR}/release.nsh @ONLY)

if(NOT VANTREL_TESTS)
  return()
endif()
enable_testing()
set(VANTREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(VANTREL_WINE_ENV "WINEPREFIX=${VANTREL_WINE_PREFIX};WINEDEBUG=-all;LANG=ja_JP.UTF-8;DISPLAY=")

add_library(vantrel_test_support STATIC tests/test_support-win32.cpp)
target_include_directories(vantrel_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vantrel_test_support PUBLIC vantrel_platform)

# The Windows rules of each layer, each in a small table.
add_executable(vantrel_win32_tests
  platform/path_display-win32_test.cpp
  platform/folder_access-win32_test.cpp
  platform/user_store-win32_test.cpp
  platform/system_text-win32_test.cpp
  base/dlog-win32_test.cpp
  compare/folder_compare-win32_test.cpp
  compare/file_digest_test.cpp
  report/report_path-win32_test.cpp
  text/text_decoding_test.cpp
  git/git_repository_test.cpp
  git/git_pathspec_test.cpp
)
target_link_libraries(vantrel_win32_tests PRIVATE vantrel_report vantrel_git vantrel_test_support
                                                  GTest::gtest_main)
target_compile_definitions(vantrel_win32_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_test(NAME wine_prefix
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/fresh-wine-prefix.sh ${VANTREL_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)

# The repository that the git layer's tests read, made with Linux's git (no
# git command runs under wine) in a folder with a Japanese name.
set(VANTREL_GIT_REPOSITORY "${CMAKE_BINARY_DIR}/git-repository/リポジトリ置き場")
add_test(NAME git_repository
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/make_git_repository.sh ${VANTREL_GIT_REPOSITORY})
set_tests_properties(git_repository PROPERTIES FIXTURES_SETUP git_repository TIMEOUT 60)

add_test(NAME win32_unit COMMAND vantrel_win32_tests)
# Both the unit tests and the end-to-end tests use the registry key.
set_tests_properties(win32_unit PROPERTIES
  FIXTURES_REQUIRED "wine;git_repository" RESOURCE_LOCK wine_registry
  ENVIRONMENT "${VANTREL_WINE_ENV};VANTREL_GIT_REPOSITORY=${VANTREL_GIT_REPOSITORY}" TIMEOUT 300)

add_test(NAME seams COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/check-seams.sh)

# End to end under wine: the unpacked zip's program on Japanese names, the
# registry, the log's code page and a locked target, read back with openpyxl.
add_executable(hold_file tests/hold_file-win32.cpp)
target_link_options(hold_file PRIVATE -municode)
include(cmake/python_tests.cmake)

add_python_test(win32_e2e MODULE test_wine_program TIMEOUT 600 WINE
  ENVIRONMENT "${VANTREL_WINE_ENV};VANTREL_WIN_DIR=${CMAKE_BINARY_DIR}/zip/vantrel;VANTREL_HOLD_FILE=$<TARGET_FILE:hold_file>")

# The window in its own X server: files dragged from a Linux Tk program arrive
# as the system's drops; Submit's chooser and the report that follows.
add_python_test(win32_window MODULE test_wine_window TIMEOUT 300 WINE X
  ENVIRONMENT "WINEPREFIX=${VANTREL_WINE_PREFIX};VANTREL_WIN_DIR=${CMAKE_BINARY_DIR}/zip/vantrel")

# The setup program that scripts/build-windows.sh makes next to the zip:
# installed silently, used through its shortcuts and its context menu entry,
# and uninstalled.
add_python_test(win32_setup MODULE test_wine_setup TIMEOUT 600 WINE
  ENVIRONMENT "${VANTREL_WINE_ENV};VANTREL_SETUP=${CMAKE_BINARY_DIR}/vantrel-${PROJECT_VERSION}-setup.exe"
              "VANTREL_WIN_DIR=${VANTREL_STAGE}")

# What the zip and the setup carry, read from their files (no wine): the
# program's manifest and version information, the setup's, the licence and
# the notices, checked against the link's map.
add_python_test(win32_release MODULE test_windows_release TIMEOUT 60
  ENVIRONMENT "VANTREL_WIN_BUILD=${CMAKE_BINARY_DIR};VANTREL_VERSION=${PROJECT_VERSION}")
