# Checks that PROGRAM needs no shared library but libc, and imports no
# allocation or iostream symbols.
execute_process(COMMAND readelf --dynamic --wide "${PROGRAM}"
  OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed STREQUAL "Shared library: [libc.so.6]")
  message(FATAL_ERROR "expected only libc.so.6 as NEEDED, found: ${needed}")
endif()

execute_process(COMMAND nm --dynamic --undefined-only "${PROGRAM}"
  OUTPUT_VARIABLE imports RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
foreach(symbol malloc calloc realloc _Znwm _Znam _ZSt4cout _ZNSt8ios_base)
  if(imports MATCHES "[ \n]${symbol}")
    message(FATAL_ERROR "${PROGRAM} imports ${symbol}")
  endif()
endforeach()
message(STATUS "${PROGRAM}: NEEDED ${needed}")
