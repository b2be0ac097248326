# Runs lintian on the one .deb in WORK_DIR; any error or warning fails. Info
# and pedantic tags are shown but do not fail.
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()
execute_process(
  COMMAND "${LINTIAN}" --allow-root --display-info --pedantic --fail-on error,warning "${debs}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian found errors or warnings in ${debs}")
endif()
