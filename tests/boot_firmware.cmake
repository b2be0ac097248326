# Boots a firmware image on QEMU's mps2-an385 board and checks it: what it
# sends through UART0 must be TRANSCRIPT byte for byte, and its exit status,
# which it gives through semihosting, must be 0.
#
#   cmake -DFIRMWARE=IMAGE.elf -DTRANSCRIPT=FILE [-DSHOW=ON] -P boot_firmware.cmake
#   cmake -DSOURCE_DIR=TREE -DBUILD_DIR=DIR -DTARGET=NAME -DTRANSCRIPT=FILE -P boot_firmware.cmake
#
# The second form first builds TARGET from TREE with the firmware-cortex-m3
# preset, in DIR. SHOW prints what the board sent. QEMU names the emulator
# (qemu-system-arm by default), TIMEOUT (seconds) bounds the boot. The
# tests that run this check need the tools, and say so (see
# BitManipToolTests.cmake), so that a machine without them skips them.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED QEMU)
  set(QEMU qemu-system-arm)
endif()
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 30)
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${log}")
  endif()
endfunction()

if(DEFINED BUILD_DIR)
  # Configured every time, so that the preset's settings (warnings as errors
  # when CI is true) follow this run's environment.
  run("configuring the firmware" ${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset firmware-cortex-m3
      -B ${BUILD_DIR})
  run("building ${TARGET}" ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET})
  set(FIRMWARE ${BUILD_DIR}/firmware/${TARGET}.elf)
endif()

# stdin from /dev/null: QEMU's monitor reads it. The UART writes to a file,
# which takes its bytes as they are (a terminal would get CR LF for LF).
set(out ${FIRMWARE}.uart0.txt)
file(REMOVE ${out})
execute_process(
  COMMAND ${QEMU} -M mps2-an385 -nographic -semihosting-config enable=on,target=native
          -serial file:${out} -kernel ${FIRMWARE}
  INPUT_FILE /dev/null OUTPUT_VARIABLE qemu_log ERROR_VARIABLE qemu_log
  RESULT_VARIABLE status TIMEOUT ${TIMEOUT})

set(faults "")
if(NOT status STREQUAL "0")
  list(APPEND faults "exit status ${status}, not 0")
endif()
if(NOT EXISTS ${out})
  list(APPEND faults "no output from UART0")
else()
  file(READ ${out} got HEX)
  file(READ ${TRANSCRIPT} want HEX)
  if(NOT got STREQUAL want)
    string(LENGTH "${got}" got_digits)
    string(LENGTH "${want}" want_digits)
    math(EXPR got_size "${got_digits} / 2")
    math(EXPR want_size "${want_digits} / 2")
    # The first byte that differs, or the end of the shorter one.
    set(at 0)
    while(at LESS got_size AND at LESS want_size)
      math(EXPR digit "${at} * 2")
      string(SUBSTRING "${got}" ${digit} 2 got_byte)
      string(SUBSTRING "${want}" ${digit} 2 want_byte)
      if(NOT got_byte STREQUAL want_byte)
        break()
      endif()
      math(EXPR at "${at} + 1")
    endwhile()
    if(at LESS got_size AND at LESS want_size)
      set(how "0x${got_byte} instead of 0x${want_byte}")
    else()
      set(how "one ends there")
    endif()
    list(APPEND faults "UART0's output differs from the transcript at offset ${at}: ${how}\
 (${got_size} bytes, ${want_size} expected, output in ${out}, transcript ${TRANSCRIPT})")
  endif()
endif()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "${FIRMWARE} on mps2-an385:\n  ${faults}\nQEMU said:\n${qemu_log}")
endif()
if(SHOW)
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${out})
endif()
