# Tests that need a tool a machine may lack, such as lintian, a cross
# compiler or an emulator. Such a test is defined whether or not the tool is
# there. Without it, ctest reports the test as skipped and its output names
# the tool; but when CI is true in the environment at test time it fails, as
# CI installs every tool.
#
#   bit_manip_find_tool(VAR PROGRAM [PACKAGE DEBIAN_PACKAGE])
#     find_program(VAR PROGRAM), without failing when it is missing.
#   bit_manip_find_python_module(VAR MODULE PACKAGE DEBIAN_PACKAGE)
#     VAR: a Python 3 that imports MODULE, for a test to run with: Debian's
#     /usr/bin/python3 first, whose modules Debian's packages hold (the
#     first python3 on PATH may be another one), then that first one.
#   bit_manip_add_tool_test(NAME TEST TOOLS VAR... COMMAND COMMAND...)
#     add_test(NAME TEST COMMAND COMMAND...) for a command that needs the
#     tools found into each VAR; the command can pass ${VAR} on.
#
# A test that needs what a fixture sets up needs that fixture's tools too.

set(_bit_manip_missing_tool_script "${CMAKE_CURRENT_LIST_DIR}/missing_tool.cmake")

function(bit_manip_find_tool var program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PACKAGE" "")
  if(NOT arg_PACKAGE)
    set(arg_PACKAGE ${program})
  endif()
  # Look again for a tool removed since the last configure.
  if(${var} AND NOT EXISTS "${${var}}")
    unset(${var} CACHE)
  endif()
  find_program(${var} ${program})
  set_property(GLOBAL PROPERTY BIT_MANIP_TOOL_${var} "${program} (Debian package ${arg_PACKAGE})")
  if(NOT ${var})
    message(STATUS "${program} not found: the tests that need it will be skipped "
                   "(apt-get install ${arg_PACKAGE})")
  endif()
endfunction()

function(bit_manip_find_python_module var module)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PACKAGE" "")
  find_program(BIT_MANIP_PYTHON_ON_PATH python3)
  set(found "")
  foreach(python /usr/bin/python3 ${BIT_MANIP_PYTHON_ON_PATH})
    if(EXISTS "${python}")
      execute_process(COMMAND "${python}" -c "import ${module}" RESULT_VARIABLE status
        OUTPUT_QUIET ERROR_QUIET)
      if(status EQUAL 0)
        set(found "${python}")
        break()
      endif()
    endif()
  endforeach()
  set(${var} "${found}" PARENT_SCOPE)
  set_property(GLOBAL PROPERTY BIT_MANIP_TOOL_${var}
    "Python 3 module ${module} (Debian package ${arg_PACKAGE})")
  if(NOT found)
    message(STATUS "Python 3 module ${module} not found: the tests that need it will be "
                   "skipped (apt-get install ${arg_PACKAGE})")
  endif()
endfunction()

function(bit_manip_add_tool_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "TOOLS;COMMAND")
  set(missing "")
  foreach(var IN LISTS arg_TOOLS)
    get_property(tool GLOBAL PROPERTY BIT_MANIP_TOOL_${var})
    if(NOT tool)
      message(FATAL_ERROR "${arg_NAME}: ${var} was not looked up with bit_manip_find_tool()")
    endif()
    if(NOT ${var})
      list(APPEND missing "${tool}")
    endif()
  endforeach()
  if(missing STREQUAL "")
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    return()
  endif()
  list(JOIN missing ", " missing)
  add_test(NAME ${arg_NAME}
    COMMAND ${CMAKE_COMMAND} "-DMISSING=${missing}" -P ${_bit_manip_missing_tool_script})
  set_tests_properties(${arg_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()
