# The Debian package: CPack's DEB generator over the install rules of the
# top-level CMakeLists.txt (build it with scripts/package-deb.sh).

# Documentation that every Debian package carries: the copyright file, with
# LICENSE's terms as its Expat licence, and the changelog compressed as
# policy asks; both name the maintainer and home page of cmake/release.cmake.
set(VANTREL_DOC_DIR share/doc/vantrel)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n\n(Permission )" "\\1" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " VANTREL_LICENSE_TEXT " ${licence}")
# libxlsxwriter is linked in (built by scripts/install-deps.sh with the
# program's patches): its licence file, which also covers the code it bundles,
# goes into the header's comment.
file(READ ${VANTREL_XLSXWRITER_PREFIX}/License.txt lxw_licence)
string(REGEX REPLACE "^/\\*\\*[ \n]*@page license License[ \n]*" "" lxw_licence "${lxw_licence}")
string(REGEX REPLACE "[ \n]*\\*/[ \n]*$" "" lxw_licence "${lxw_licence}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" lxw_licence "${lxw_licence}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" lxw_licence "${lxw_licence}")
string(REPLACE "\n" "\n " VANTREL_XLSXWRITER_LICENSE_TEXT " ${lxw_licence}")
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_BINARY_DIR}/changelog
          ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(vantrel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${VANTREL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two text files or folder trees into a review workbook")
set(CPACK_PACKAGE_DESCRIPTION
  "vantrel compares two text files, or two folder trees, and writes the outcome\n\
as a review workbook (.xlsx) that people annotate, sign off and hand on: a\n\
summary sheet with one row per compared entry and a detail sheet per pair of\n\
differing text files, both files side by side with the differing lines\n\
marked. Text may be UTF-8, Shift_JIS, CP932, EUC-JP, or UTF-16 with a\n\
byte-order mark.\n\
.\n\
It runs with two paths on the command line, pairs two files opened one after\n\
the other from a file manager, or opens a small window that takes dropped\n\
files and folders.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VANTREL_HOMEPAGE}")
# Shared libraries as dpkg-shlibdeps finds them; tkdnd is loaded by Tcl at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS tkdnd)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
