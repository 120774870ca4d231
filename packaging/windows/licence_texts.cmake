# The licence texts that the Windows program ships, with CR LF line ends for
# Notepad: LICENSE.txt (vantrel's own) and THIRD-PARTY-NOTICES.txt, the
# licence of everything linked into vantrel.exe, read at build time from the
# source trees that scripts/build-windows-deps.sh built the libraries from
# (kept in the prefix's licenses/) and from the Debian packages of the
# toolchain and of the libraries taken from them.
# With PAGE set, it also writes there the licence for the setup's licence
# page, each paragraph on one line, for the page's box to wrap.
#   cmake -DSOURCE_DIR=<tree> -DPREFIX=<libraries> -DVERSION=<version>
#         -DOUT=<folder> [-DPAGE=<file>] -P licence_texts.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR PREFIX VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "licence_texts.cmake needs -D${var}=...")
  endif()
endforeach()

set(rule "--------------------------------------------------------------------------------")
set(contents "")
set(sections "")

# Adds a section: its title, what of it vantrel.exe holds, where its texts
# come from and the texts themselves, each file whole.
function(add_section title what origin)
  set(body "")
  foreach(file ${ARGN})
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "no licence text at ${file}")
    endif()
    file(READ "${file}" text)
    string(STRIP "${text}" text)
    get_filename_component(name "${file}" NAME)
    string(APPEND body "\n[${name}]\n\n${text}\n")
  endforeach()
  math(EXPR n "${section_count} + 1")
  set(section_count ${n} PARENT_SCOPE)
  set(contents "${contents}  ${n}. ${title}\n" PARENT_SCOPE)
  set(sections "${sections}\n${rule}\n${n}. ${title}\n\n${what}\n\nFrom ${origin}.\n${rule}\n${body}"
      PARENT_SCOPE)
endfunction()
set(section_count 0)

# A library built by build-windows-deps.sh: its texts as its source tree has
# them (names in the prefix's licenses/<component>/), or absolute paths.
macro(add_built_section component title what)
  set(dir "${PREFIX}/licenses/${component}")
  file(STRINGS "${dir}/source" tree)
  set(files)
  foreach(name ${ARGN})
    if(IS_ABSOLUTE "${name}")
      list(APPEND files "${name}")
    else()
      list(APPEND files "${dir}/${name}")
    endif()
  endforeach()
  add_section("${title}" "${what}" "the source tree ${tree} (Debian's source package)" ${files})
endmacro()

# Something taken from a Debian package as built: its copyright file.
macro(add_debian_section package title what)
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
                  OUTPUT_VARIABLE deb_version RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the Debian package ${package} is not installed")
  endif()
  add_section("${title}" "${what}" "Debian's package ${package} ${deb_version}"
              /usr/share/doc/${package}/copyright ${ARGN})
endmacro()

add_built_section(libxlsxwriter "libxlsxwriter"
  "The workbook writer, with the code it carries: minizip (writing the zip, and reading it
back to check a saved report), tmpfileplus (under the Mozilla Public License 2.0,
whose text follows; its source is in libxlsxwriter's source tree, third_party/tmpfileplus),
md5, dtoa and FreeBSD's queue.h and tree.h."
  License.txt /usr/share/common-licenses/MPL-2.0)
add_built_section(tcl "zlib"
  "Compression, for the workbook's zip and for Tcl. The copy linked is the one in Tcl's
source tree (compat/zlib); its licence is in that copy's README."
  compat-zlib-README)
add_built_section(expat "Expat" "The XML parser that checks a saved report." expat-COPYING)
add_built_section(pcre2 "PCRE2"
  "The regular expressions of -I (the 8-bit library), with its just-in-time compiler and the
SLJIT code generator it carries, under the terms in the same text."
  LICENCE)
add_built_section(libgit2 "libgit2"
  "The reader of git repositories' object databases, under the GNU GPL version 2 with the
linking exception that its COPYING states first. It carries LibXDiff by Davide Libenzi
(src/libgit2/xdiff, under the GNU Lesser General Public License 2.1 or later, whose text
is in the same file), the SHA-1 collision detection code, wildmatch and the SHA-256 code of
RFC 6234, under the terms in the same file."
  COPYING)
add_built_section(http-parser "http-parser"
  "The HTTP message parser that libgit2's HTTP transport is built with." LICENSE-MIT)
add_built_section(libdeflate "libdeflate" "The compressor of the workbook's sheets." COPYING)
add_built_section(tcl "Tcl"
  "The Tcl interpreter behind the window. It carries LibTomMath by Tom St Denis (under the
Unlicense, as its source files state) and Henry Spencer's regular expressions, whose terms
ask for no notice in a program; they are named here as credit."
  license.terms)
add_built_section(tk "Tk" "The window's toolkit." license.terms)
add_debian_section(libcli11-dev "CLI11" "The command line's parser (header-only).")
add_debian_section(mingw-w64-x86-64-dev "The mingw-w64 runtime and winpthreads"
  "The C runtime's start-up and support code and the POSIX threads library.")
add_debian_section(gcc-mingw-w64-base "libstdc++ and libgcc"
  "GCC's C++ standard library and its runtime support, linked statically under the GCC
Runtime Library Exception.")

set(notices "Third-party software in vantrel.exe
===================================

vantrel ${VERSION} (MIT licence: see LICENSE.txt) is one program, vantrel.exe,
that holds the software below, linked statically; the folder lib beside bin
holds Tcl's and Tk's script libraries. Each part's licence follows in full,
as its source carries it.

${contents}${sections}")

# Writes `text` to OUT/`name` with CR LF line ends, and UTF-8's byte-order
# mark when it holds more than ASCII, so that Notepad reads it as UTF-8 on
# any Windows.
function(write_for_windows path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(text MATCHES "[^\t\r\n -~]")
    string(ASCII 239 187 191 bom)
    set(text "${bom}${text}")
  endif()
  file(WRITE "${path}" "${text}")
endfunction()
file(READ "${SOURCE_DIR}/LICENSE" licence)
write_for_windows("${OUT}/LICENSE.txt" "${licence}")
write_for_windows("${OUT}/THIRD-PARTY-NOTICES.txt" "${notices}")
if(DEFINED PAGE)
  string(REGEX REPLACE "([^\n])\n([^\n])" "\\1 \\2" paragraphs "${licence}")
  write_for_windows("${PAGE}" "${paragraphs}")
endif()
