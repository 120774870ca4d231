# One way to register a test written as a Python unittest module, for the
# Linux end-to-end tests, the package's test and the Windows tests under wine.
#
#   add_python_test(NAME MODULE module [FOLDER dir] TIMEOUT seconds
#                   [ENVIRONMENT var=value...] [X] [WINE])
#
# FOLDER is where the module lives (default tests/). X runs it in an X server
# of its own; WINE in the prepared wine prefix, one such test at a time (they
# share the registry key).
find_program(SYSTEM_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)

function(add_python_test name)
  cmake_parse_arguments(T "X;WINE" "MODULE;FOLDER;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT T_FOLDER)
    set(T_FOLDER ${CMAKE_SOURCE_DIR}/tests)
  endif()
  set(command ${SYSTEM_PYTHON3} -m unittest -v ${T_MODULE})
  if(T_X)
    set(command xvfb-run -a -s "-screen 0 1280x800x24" ${command})
  endif()
  add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${T_FOLDER})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENVIRONMENT}")
  if(T_WINE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_registry)
  endif()
endfunction()
