# The README's picture is what regview draws today: the README shows the
# command that makes it, "regview ARGS... > FILE", and the picture, as
# ![...](FILE); the command is run from the source tree, with REGVIEW,
# and its output must be FILE byte for byte.
#   cmake -DREGVIEW=PROGRAM -DSOURCE_DIR=DIR -DOUT=FILE -P readme_picture.cmake
file(READ "${SOURCE_DIR}/README.md" readme)
if(NOT readme MATCHES "\nregview ([^\n>]*--svg) > (tests/fixtures/[a-z0-9_]+\\.svg)\n")
  message(FATAL_ERROR "README.md shows no command 'regview ... --svg > tests/fixtures/NAME.svg'")
endif()
set(command "${CMAKE_MATCH_1}")
set(picture "${CMAKE_MATCH_2}")
string(FIND "${readme}" "](${picture})" shown)
if(shown EQUAL -1)
  message(FATAL_ERROR "README.md makes ${picture} but does not show it as ![...](${picture})")
endif()
separate_arguments(args UNIX_COMMAND "${command}")
execute_process(COMMAND "${REGVIEW}" ${args} WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_FILE "${OUT}" ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "regview ${command} failed (${status}):\n${errors}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${SOURCE_DIR}/${picture}"
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${picture} is not what regview draws; draw it again, from the source "
                      "tree: regview ${command} > ${picture}")
endif()
