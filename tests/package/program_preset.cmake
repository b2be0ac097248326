# Configures the `program` preset of SOURCE_DIR in WORK_DIR with GoogleTest
# and Google Benchmark made unfindable, so that any lookup of either fails
# (both are REQUIRED where they are looked up), and checks that the
# configure prints no CMake warning, as it is the quick start's first
# command. Then builds it with JOBS jobs and checks that the program prints
# the transcript in TRANSCRIPT.
file(REMOVE_RECURSE "${WORK_DIR}")
# Set from an initial cache rather than with -D, so that CMake does not
# warn that they went unused (nothing looks for either package).
set(hide "${WORK_DIR}-hide-test-libraries.cmake")
file(WRITE "${hide}" "set(CMAKE_DISABLE_FIND_PACKAGE_GTest ON CACHE BOOL \"\")\n"
                     "set(CMAKE_DISABLE_FIND_PACKAGE_benchmark ON CACHE BOOL \"\")\n")
set(args -G "${GENERATOR}" -C "${hide}")
if(MAKE_PROGRAM)
  list(APPEND args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --preset program -S "${SOURCE_DIR}" -B "${WORK_DIR}" ${args}
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR log MATCHES "CMake (Warning|Deprecation Warning)")
  message(FATAL_ERROR "configuring the program preset (exit ${rc}) printed:\n${log}")
endif()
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
