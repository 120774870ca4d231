# vantrel.exe's manifest and version information, configured from the
# project's version and cmake/release.cmake into the build folder, where
# resources/vantrel.rc finds them.
set(VANTREL_DESCRIPTION "vantrel text and folder comparison")
set(VANTREL_RESOURCES ${CMAKE_BINARY_DIR}/resources)
configure_file(resources/vantrel.manifest.in ${VANTREL_RESOURCES}/vantrel.manifest @ONLY)
configure_file(resources/version_info.rc.in ${VANTREL_RESOURCES}/version_info.rc @ONLY)
set_property(SOURCE resources/vantrel.rc APPEND PROPERTY
  COMPILE_OPTIONS --include-dir ${VANTREL_RESOURCES})
set_property(SOURCE resources/vantrel.rc APPEND PROPERTY
  OBJECT_DEPENDS ${VANTREL_RESOURCES}/vantrel.manifest ${VANTREL_RESOURCES}/version_info.rc)
