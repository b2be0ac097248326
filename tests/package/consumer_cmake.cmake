# Configures, builds and runs tests/consumer in WORK_DIR, against the
# package installed in PREFIX, or against the source tree SOURCE_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
if(SOURCE_DIR)
  set(use "-DCONFIG_REGISTER_SOURCE_DIR=${SOURCE_DIR}")
else()
  set(use "-DCMAKE_PREFIX_PATH=${PREFIX}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}" -G Ninja
          "-DCMAKE_CXX_COMPILER=${CXX}" ${use}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" COMMAND_ERROR_IS_FATAL ANY)
if(SOURCE_DIR AND EXISTS "${WORK_DIR}/config-register/tests")
  message(FATAL_ERROR "add_subdirectory configured the library's own tests")
endif()
execute_process(COMMAND "${WORK_DIR}/consumer" COMMAND_ERROR_IS_FATAL ANY)
