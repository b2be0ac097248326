# Compiler settings shared by this project's own targets. They are applied
# per target and privately, so nothing here reaches code that links the
# library.

if(BIT_MANIP_SANITIZERS)
  list(JOIN BIT_MANIP_SANITIZERS "," _bit_manip_sanitize)
  add_compile_options(-fsanitize=${_bit_manip_sanitize} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_bit_manip_sanitize})
endif()

function(bit_manip_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion)
  if(BIT_MANIP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
