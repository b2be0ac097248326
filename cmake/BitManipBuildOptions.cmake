# Compiler settings shared by this project's own targets. They are applied
# per target and privately, so nothing here reaches code that links the
# library.
if(BIT_MANIP_HARDEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

if(BIT_MANIP_SANITIZERS)
  list(JOIN BIT_MANIP_SANITIZERS "," _bit_manip_sanitize)
  add_compile_options(-fsanitize=${_bit_manip_sanitize} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_bit_manip_sanitize})
endif()

# Hardening as Debian builds do it: PIE, full RELRO with immediate binding,
# stack protector and, where optimisation makes it possible, fortified libc
# calls. The switches are recorded in the binary so that a test can read
# them back.
set(_bit_manip_optimised "$<NOT:$<CONFIG:Debug>>")
set(BIT_MANIP_HARDENING_COMPILE_OPTIONS
  -fstack-protector-strong -fstack-clash-protection -fcf-protection -frecord-gcc-switches
  "$<${_bit_manip_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
set(BIT_MANIP_HARDENING_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)

function(bit_manip_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion)
  if(BIT_MANIP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BIT_MANIP_HARDEN)
    target_compile_options(${target} PRIVATE ${BIT_MANIP_HARDENING_COMPILE_OPTIONS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE ${BIT_MANIP_HARDENING_LINK_OPTIONS})
    endif()
  endif()
endfunction()
