# Builds tests/consumer/consumer.cpp with bare compiler calls whose flags
# come from the .pc files installed in PREFIX, through PKG_CONFIG: once as
# bit-manip-register and once as config-register, the name of 1.1 and
# earlier; and map_consumer.cpp as bit-manip-regmap. Runs each program and
# checks the version each name reports.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB_RECURSE pc_files "${PREFIX}/*/bit-manip-register.pc")
list(LENGTH pc_files found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "expected one bit-manip-register.pc under ${PREFIX}, found: ${pc_files}")
endif()
get_filename_component(pc_dir "${pc_files}" DIRECTORY)

# pkg-config MODULE ARGS... into OUT.
function(pkg_config out module)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${pc_dir}" "${PKG_CONFIG}" ${ARGN} ${module}
    OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

foreach(module bit-manip-register config-register bit-manip-regmap)
  pkg_config(version ${module} --modversion)
  if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "${module} reports version '${version}', not ${VERSION}")
  endif()
  pkg_config(flags ${module} --cflags --libs)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(program "${WORK_DIR}/consumer_${module}")
  set(source consumer.cpp)
  if(module STREQUAL "bit-manip-regmap")
    set(source map_consumer.cpp)  # which links expat too, through the .pc files alone
  endif()
  execute_process(
    COMMAND "${CXX}" -std=c++20 "${CONSUMER_DIR}/${source}" ${flags} -o "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
