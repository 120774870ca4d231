# The imported targets of the patched libxlsxwriter that
# scripts/xlsxwriter-recipe.sh installs into a prefix, under the names
# pkg-config would give them: PkgConfig::XLSXWRITER, and PkgConfig::MINIZIP for
# the unzip half of its minizip (whose file functions live in libxlsxwriter).
# `zlib` is the zlib to link (a target or a library path).
function(vantrel_xlsxwriter_targets prefix zlib)
  add_library(PkgConfig::XLSXWRITER INTERFACE IMPORTED)
  set_target_properties(PkgConfig::XLSXWRITER PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
    INTERFACE_LINK_LIBRARIES "${prefix}/lib/libxlsxwriter.a;${zlib}")
  add_library(PkgConfig::MINIZIP INTERFACE IMPORTED)
  set_target_properties(PkgConfig::MINIZIP PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
    INTERFACE_LINK_LIBRARIES "${prefix}/lib/libminizip-unzip.a;PkgConfig::XLSXWRITER")
endfunction()
