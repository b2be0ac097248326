# Checks that PROGRAM is built hardened: a position-independent executable,
# full RELRO with immediate binding, stack protector and _FORTIFY_SOURCE.
function(read_elf out)
  execute_process(COMMAND readelf ${ARGN} "${PROGRAM}" OUTPUT_VARIABLE text
    RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf ${ARGN} failed on ${PROGRAM}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_elf(header --file-header)
read_elf(segments --program-headers --wide)
read_elf(dynamic --dynamic --wide)
read_elf(imports --dyn-syms --wide)
read_elf(switches --string-dump=.GCC.command.line)

set(failures "")
macro(expect what text regex)
  if(NOT "${text}" MATCHES "${regex}")
    string(APPEND failures "  ${what}\n")
  endif()
endmacro()

expect("position-independent executable (ELF type DYN)" "${header}" "Type: +DYN")
expect("PIE flag in DT_FLAGS_1" "${dynamic}" "FLAGS_1[^\n]*PIE")
expect("GNU_RELRO segment" "${segments}" "GNU_RELRO")
expect("immediate binding (BIND_NOW)" "${dynamic}" "BIND_NOW")
expect("stack protector" "${switches}" "-fstack-protector-strong")
# GCC turns fortified calls into __*_chk imports but does not record -D
# switches; Clang records them, and glibc leaves its printf unfortified.
expect("_FORTIFY_SOURCE (fortified __*_chk imports or the recorded switch)"
  "${imports}\n${switches}" "__[a-z]+_chk|-D ?_FORTIFY_SOURCE=2")

if(failures)
  message(FATAL_ERROR "${PROGRAM} is not hardened:\n${failures}")
endif()
