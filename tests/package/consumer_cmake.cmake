# Configures, builds and runs tests/consumer in WORK_DIR with GENERATOR,
# against the package installed in PREFIX, or against the source tree
# SOURCE_DIR. With EMBED_TESTS, the source tree is added with its program
# and tests turned on, and its suite is run by ctest from the consumer's
# build tree, as a parent project would run it. Builds and tests run JOBS
# at a time.
if(NOT JOBS)
  set(JOBS 1)
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
if(SOURCE_DIR)
  set(use "-DCONFIG_REGISTER_SOURCE_DIR=${SOURCE_DIR}")
  if(EMBED_TESTS)
    list(APPEND use -DBIT_MANIP_BUILD_APP=ON -DBIT_MANIP_BUILD_TESTS=ON
                    -DBIT_MANIP_BUILD_BENCHMARKS=OFF)
  endif()
else()
  set(use "-DCMAKE_PREFIX_PATH=${PREFIX}")
endif()
if(MAKE_PROGRAM)
  list(APPEND use "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}" ${use}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --parallel ${JOBS}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${WORK_DIR}/consumer" COMMAND_ERROR_IS_FATAL ANY)

if(EMBED_TESTS)
  execute_process(
    COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK_DIR}" --output-on-failure
            --no-tests=error --parallel ${JOBS}
    COMMAND_ERROR_IS_FATAL ANY)
elseif(SOURCE_DIR AND EXISTS "${WORK_DIR}/config-register/tests")
  message(FATAL_ERROR "add_subdirectory configured the library's own tests")
endif()
