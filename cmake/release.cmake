# What a release of vantrel names once: its maintainer, home page, metadata id
# and publisher (placeholders until the first release), with the copyright
# line of LICENSE and the version of project() as the places that show them
# need them. The Debian package, the AppStream metadata, the program's credit
# link, the Windows version information and the setup program all take them
# from here.
set(VANTREL_MAINTAINER "vantrel maintainers <maintainers@vantrel.example.org>")
set(VANTREL_HOMEPAGE "https://vantrel.example.org/")
set(VANTREL_METADATA_ID "org.example.vantrel")
set(VANTREL_PUBLISHER "quellan")

# "Copyright (c) 2026 The vantrel authors", and "2026 The vantrel authors" as
# Debian's copyright file writes it.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE VANTREL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" VANTREL_COPYRIGHT_HOLDER "${VANTREL_COPYRIGHT}")

# The version as Windows' version resources hold it: four numbers, each
# without leading zeros (1.05 is 1.5.0.0).
set(VANTREL_VERSION_NUMBERS)
foreach(part MAJOR MINOR PATCH TWEAK)
  set(n "${PROJECT_VERSION_${part}}")
  if(n STREQUAL "")
    set(n 0)
  endif()
  math(EXPR n "${n}")
  list(APPEND VANTREL_VERSION_NUMBERS ${n})
endforeach()
list(JOIN VANTREL_VERSION_NUMBERS "." VANTREL_VERSION_DOTTED)
list(JOIN VANTREL_VERSION_NUMBERS "," VANTREL_VERSION_COMMAS)
