# Builds the firmware that waits at its end with the firmware-cortex-m3
# preset, in BUILD_DIR, and runs the tests of regview on a live target
# (TESTS, live_target_test.cpp) against it under QEMU.
#
#   cmake -DSOURCE_DIR=TREE -DBUILD_DIR=DIR -DQEMU=qemu-system-arm -DTESTS=PROGRAM
#         -P live_target.cmake
#
# The test that runs this needs the cross compiler and QEMU, and says so
# (see BitManipToolTests.cmake).
cmake_minimum_required(VERSION 3.25)

# Configured every time, so that the preset's settings follow this run's
# environment, as boot_firmware.cmake does.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset firmware-cortex-m3
                        -B ${BUILD_DIR}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target bit-manip-firmware-waits
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QEMU=${QEMU}
          FIRMWARE=${BUILD_DIR}/firmware/bit-manip-firmware-waits.elf ${TESTS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the live target tests failed (${status})")
endif()
