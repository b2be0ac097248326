# Checks that the configuration register's field names are spelled out only
# where the register is declared: anywhere else under register/ and app/ a
# name may appear only as an enumerator, config::Name, never as text that a
# report or a format could print.
set(names Reserved Enable InterruptEnable ModeSelect ClockSource ClockDivider Reset
    DataDirection PullUpEnable PowerDown DiagnosticEnable FilterEnable OutputDrive
    InputInvert ReservedBit)
file(GLOB_RECURSE sources "${SOURCE_DIR}/register/*" "${SOURCE_DIR}/app/*")
list(FILTER sources EXCLUDE REGEX "/register/config_register\\.hpp$")
set(failures "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  # Drop every enumerator first; whatever is left must not name a field.
  string(REGEX REPLACE "config::[A-Za-z]+" "" text "${text}")
  foreach(name IN LISTS names)
    if(text MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
      string(APPEND failures "  ${source}: ${name}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "field names spelled out outside config_register.hpp:\n${failures}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files checked")
