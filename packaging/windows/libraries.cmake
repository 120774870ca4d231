# The libraries of the Windows build, built from Debian's source packages by
# scripts/build-windows.sh into VANTREL_WIN_PREFIX, as imported targets named
# like the ones the Linux build finds with pkg-config and CMake packages.
set(VANTREL_WIN_PREFIX "" CACHE PATH "Where scripts/build-windows.sh installed the libraries")
if(NOT IS_DIRECTORY "${VANTREL_WIN_PREFIX}/lib")
  message(FATAL_ERROR "VANTREL_WIN_PREFIX (${VANTREL_WIN_PREFIX}) holds no libraries: "
                      "build through scripts/build-windows.sh")
endif()
set(P ${VANTREL_WIN_PREFIX})
set(MINGW_LIB /usr/x86_64-w64-mingw32/lib)

vantrel_xlsxwriter_targets(${P} ${MINGW_LIB}/libz.a)

add_library(PkgConfig::EXPAT INTERFACE IMPORTED)
set_target_properties(PkgConfig::EXPAT PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include
  INTERFACE_COMPILE_DEFINITIONS XML_STATIC
  INTERFACE_LINK_LIBRARIES ${P}/lib/libexpat.a)

# PCRE2's 8-bit library, static (its file name differs between PCRE2's builds).
file(GLOB VANTREL_PCRE2_LIB ${P}/lib/libpcre2-8*.a)
add_library(PkgConfig::PCRE2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::PCRE2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include
  INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC
  INTERFACE_LINK_LIBRARIES "${VANTREL_PCRE2_LIB}")

# libgit2, static, with what it was built on: Debian's http-parser (its HTTP
# transport is always built in), PCRE2, zlib, and Winsock.
add_library(PkgConfig::LIBGIT2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::LIBGIT2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include
  INTERFACE_LINK_LIBRARIES
    "${P}/lib/libgit2.a;${P}/lib/libhttp_parser.a;PkgConfig::PCRE2;${MINGW_LIB}/libz.a;ws2_32;advapi32")

# libdeflate, static (its header asks for a define only for its DLL).
add_library(PkgConfig::LIBDEFLATE INTERFACE IMPORTED)
set_target_properties(PkgConfig::LIBDEFLATE PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include
  INTERFACE_LINK_LIBRARIES ${P}/lib/libdeflate.a)

# Static Tcl and Tk, and the system libraries they call.
file(GLOB VANTREL_TK_LIB ${P}/lib/libtk86*.a)
file(GLOB VANTREL_TCL_LIB ${P}/lib/libtcl86*.a)
list(FILTER VANTREL_TK_LIB EXCLUDE REGEX stub)
list(FILTER VANTREL_TCL_LIB EXCLUDE REGEX stub)
add_library(PkgConfig::TK INTERFACE IMPORTED)
set_target_properties(PkgConfig::TK PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include
  INTERFACE_COMPILE_DEFINITIONS STATIC_BUILD
  INTERFACE_LINK_LIBRARIES
    "${VANTREL_TK_LIB};${P}/lib/libtkstub86.a;${VANTREL_TCL_LIB};${P}/lib/libtclstub86.a;${MINGW_LIB}/libz.a;netapi32;userenv;ws2_32;gdi32;comdlg32;imm32;comctl32;shell32;uuid;ole32;oleaut32;advapi32;user32;kernel32")

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${P}/cli11/include)

add_library(GTest::gtest INTERFACE IMPORTED)
set_target_properties(GTest::gtest PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include
  INTERFACE_LINK_LIBRARIES ${P}/lib/libgtest.a)
add_library(GTest::gtest_main INTERFACE IMPORTED)
set_target_properties(GTest::gtest_main PROPERTIES
  INTERFACE_LINK_LIBRARIES "${P}/lib/libgtest_main.a;GTest::gtest")

# GCC 12 warns about std::string's own concatenation at -O2 (a false
# positive of its -Wrestrict in libstdc++'s inlined code).
add_compile_options(-Wno-restrict)

# One program with no DLLs of its own beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_RC_FLAGS
    "${CMAKE_RC_FLAGS} --define STATIC_BUILD --include-dir ${P}/tk-rc --include-dir ${CMAKE_SOURCE_DIR}/resources")
enable_language(RC)
