# large.svd, a made-up device of a real microcontroller's scale, written at
# build time by tests/svd/large_svd.cpp for the tests and benchmarks that
# need a file of that size.
#
#   bit_manip_large_svd(VAR)
#     sets VAR to the file's path; a target that reads it depends on the
#     target large_svd_file.
function(bit_manip_large_svd var)
  set(file ${PROJECT_BINARY_DIR}/large.svd)
  if(NOT TARGET large_svd_file)
    add_executable(large_svd ${PROJECT_SOURCE_DIR}/tests/svd/large_svd.cpp)
    bit_manip_target_defaults(large_svd)
    add_custom_command(OUTPUT ${file} COMMAND large_svd ${file} DEPENDS large_svd
      COMMENT "Writing large.svd" VERBATIM)
    add_custom_target(large_svd_file DEPENDS ${file})
  endif()
  set(${var} ${file} PARENT_SCOPE)
endfunction()
