# Writes the C++ header that REGVIEW generates from SVD into OUT; with
# EXPECTED, also checks that it is that file byte for byte. PERIPHERALS (a
# list) generates the header of those alone; SPLIT=DIR writes one header
# per peripheral and one for the device into DIR instead of OUT.
#   cmake -DREGVIEW=PROGRAM -DSVD=FILE -DOUT=HEADER [-DEXPECTED=HEADER]
#         [-DPERIPHERALS=P1;P2] [-DSPLIT=DIR] -P emit_header.cmake
get_filename_component(dir "${SVD}" DIRECTORY)
get_filename_component(name "${SVD}" NAME)
set(args --svd "${name}" --emit-cpp)
if(SPLIT)
  file(REMOVE_RECURSE "${SPLIT}")
  file(MAKE_DIRECTORY "${SPLIT}")
  list(APPEND args --split "${SPLIT}")
  set(OUT /dev/null)
endif()
# From the file's folder, as a user would run it: the header names the file.
# Its warnings (fields left out of a layout) are expected of the files with
# flaws; they are shown only if it fails.
execute_process(COMMAND "${REGVIEW}" ${args} ${PERIPHERALS}
  WORKING_DIRECTORY "${dir}" OUTPUT_FILE "${OUT}" ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "regview ${args} ${PERIPHERALS} (in ${dir}) failed (${status}):\n${warnings}")
endif()
if(EXPECTED)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${EXPECTED}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${EXPECTED} is not what regview generates from ${SVD}; generate it "
                        "again: (cd ${dir} && regview --svd ${name} --emit-cpp) > ${EXPECTED}")
  endif()
endif()
