# Configures the `program` preset of SOURCE_DIR in WORK_DIR with GoogleTest
# and Google Benchmark made unfindable, so that any lookup of either fails
# (both are REQUIRED where they are looked up), builds it with JOBS jobs and
# checks that the program prints the transcript in TRANSCRIPT.
file(REMOVE_RECURSE "${WORK_DIR}")
set(args -G "${GENERATOR}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
         -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
if(MAKE_PROGRAM)
  list(APPEND args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --preset program -S "${SOURCE_DIR}" -B "${WORK_DIR}" ${args}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --parallel ${JOBS}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${WORK_DIR}/app/bit-manip" OUTPUT_FILE "${WORK_DIR}/transcript.txt"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/transcript.txt" "${TRANSCRIPT}"
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the program preset's bit-manip does not print ${TRANSCRIPT}")
endif()
