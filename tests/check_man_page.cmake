# Renders the manual page PAGE as lintian does and fails on any warning
# from man or groff.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
          "${MAN}" --warnings -E UTF-8 -l -Tutf8 -Z "${PAGE}"
  OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings on ${PAGE} (exit ${rc}):\n${warnings}")
endif()
