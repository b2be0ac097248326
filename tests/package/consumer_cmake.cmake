# Configures, builds and runs tests/consumer with GENERATOR: against the
# package installed in PREFIX, once through each package name, in
# WORK_DIR/NAME; or against the source tree SOURCE_DIR, in WORK_DIR, with
# both target names. With EMBED_TESTS, the source tree is added with its
# program and tests turned on, and its suite is run by ctest from the
# consumer's build tree, as a parent project would run it. Builds and
# tests run JOBS at a time.
if(NOT JOBS)
  set(JOBS 1)
endif()
set(common -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}")
if(MAKE_PROGRAM)
  list(APPEND common "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()

# Builds the consumer in DIR with the cache settings after DIR and runs the
# programs PROGRAMS.
function(build_and_run dir programs)
  file(REMOVE_RECURSE "${dir}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${dir}" ${common} ${ARGN}
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" --parallel ${JOBS}
    COMMAND_ERROR_IS_FATAL ANY)
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${dir}/${program}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endfunction()

if(NOT SOURCE_DIR)
  file(REMOVE_RECURSE "${WORK_DIR}")
  build_and_run("${WORK_DIR}/bit-manip" "consumer;map_consumer"
    "-DCMAKE_PREFIX_PATH=${PREFIX}" -DPACKAGE=bit-manip)
  build_and_run("${WORK_DIR}/ConfigRegister" consumer_old_name
    "-DCMAKE_PREFIX_PATH=${PREFIX}" -DPACKAGE=ConfigRegister)
  # Without expat, the register library is still found, and the map
  # library, when asked for, is refused at configure time.
  set(no_expat "-DCMAKE_PREFIX_PATH=${PREFIX}" -DCMAKE_DISABLE_FIND_PACKAGE_EXPAT=TRUE)
  build_and_run("${WORK_DIR}/register-without-expat" consumer ${no_expat} -DPACKAGE=register)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}/regmap-without-expat"
            ${common} ${no_expat} -DPACKAGE=bit-manip
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0 OR NOT err MATCHES "EXPAT")
    message(FATAL_ERROR "find_package(bit-manip COMPONENTS regmap) without expat: "
                        "status ${status}\n${err}")
  endif()
  return()
endif()

set(use "-DBIT_MANIP_SOURCE_DIR=${SOURCE_DIR}")
if(EMBED_TESTS)
  list(APPEND use -DBIT_MANIP_BUILD_APP=ON -DBIT_MANIP_BUILD_TESTS=ON
                  -DBIT_MANIP_BUILD_BENCHMARKS=OFF)
endif()
build_and_run("${WORK_DIR}" "consumer;consumer_old_name;map_consumer" ${use})
if(EMBED_TESTS)
  execute_process(
    COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK_DIR}" --output-on-failure
            --no-tests=error --parallel ${JOBS}
    COMMAND_ERROR_IS_FATAL ANY)
elseif(EXISTS "${WORK_DIR}/bit-manip/tests")
  message(FATAL_ERROR "add_subdirectory configured the library's own tests")
endif()
