# Builds the Debian package of BUILD_DIR into WORK_DIR, checks its control
# fields, the files it holds (the library under LIBDIR) and its copyright
# file, and unpacks it into ROOT.
file(REMOVE_RECURSE "${WORK_DIR}" "${ROOT}")
execute_process(
  COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
  WORKING_DIRECTORY "${BUILD_DIR}"
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field "${debs}" OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
foreach(field
    "Package: bit-manip"
    "Version: ${VERSION}\n"
    "Architecture: amd64"
    "Maintainer: [^<\n]+<[^>\n]+@[^>\n]+>"
    "Description: [^\n]+"
    "Depends: [^\n]*libc6"
    "Depends: [^\n]*libexpat1 "  # regview reads SVD files with expat; dpkg-shlibdeps says so
    "Recommends: libexpat1-dev")  # for a program that links the static regmap library
  if(NOT fields MATCHES "(^|\n)${field}")
    message(FATAL_ERROR "control field '${field}' missing or wrong in:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents "${debs}" OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(file
    "/usr/bin/bit-manip"
    "/usr/bin/regview"
    "/usr/share/man/man1/bit-manip.1.gz"
    "/usr/share/man/man1/regview.1.gz"
    "/usr/share/doc/bit-manip/copyright"
    "/usr/share/doc/bit-manip/changelog.gz"
    "/usr/include/bit-manip/register/config_register.hpp"
    "/usr/include/bit-manip/register/config_layout.hpp"
    "/usr/include/bit-manip/register/register.hpp"
    "/usr/include/bit-manip/register/register_breakdown.hpp"
    "/usr/include/bit-manip/register/register_at.hpp"
    "/usr/include/bit-manip/register/register_block.hpp"
    "/usr/include/bit-manip/register/register_core.hpp"
    "/usr/include/bit-manip/regmap/device.hpp"
    "/usr/include/bit-manip/regmap/emit_cpp.hpp"
    "/usr/include/bit-manip/regmap/load.hpp"
    "/usr/include/bit-manip/regmap/report.hpp"
    "/usr/${LIBDIR}/libbit-manip-register.a"
    "/usr/${LIBDIR}/libbit-manip-regmap.a"
    "/usr/${LIBDIR}/pkgconfig/bit-manip-regmap.pc"
    "/usr/${LIBDIR}/cmake/bit-manip/bit-manip-config.cmake"
    "/usr/${LIBDIR}/cmake/bit-manip/bit-manip-config-version.cmake"
    "/usr/${LIBDIR}/cmake/bit-manip/bit-manip-targets.cmake"
    "/usr/${LIBDIR}/cmake/ConfigRegister/ConfigRegisterConfig.cmake"
    "/usr/${LIBDIR}/cmake/ConfigRegister/ConfigRegisterConfigVersion.cmake"
    "/usr/${LIBDIR}/pkgconfig/bit-manip-register.pc"
    "/usr/${LIBDIR}/pkgconfig/config-register.pc")
  if(NOT contents MATCHES " \\.${file}\n")
    message(FATAL_ERROR "${file} is not in the package:\n${contents}")
  endif()
endforeach()
# One copy of the library only: none left in a plain lib/ beside the
# multiarch one.
string(REGEX MATCHALL "[^ \n]*libbit-manip-register\\.a" archives "${contents}")
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one libbit-manip-register.a in the package, found: ${archives}")
endif()
# Every header is in the project's own folder, none in a generic one such
# as /usr/include/register/.
string(REGEX MATCHALL " \\./usr/include/[^\n]*" includes "${contents}")
list(FILTER includes EXCLUDE REGEX "^ \\./usr/include/(bit-manip/.*)?$")
if(includes)
  message(FATAL_ERROR "outside /usr/include/bit-manip/:${includes}")
endif()

execute_process(COMMAND dpkg-deb --extract "${debs}" "${ROOT}" COMMAND_ERROR_IS_FATAL ANY)

# The copyright file carries LICENSE's text unchanged once its Debian
# formatting (one space of indent, " ." for an empty line) is undone.
file(READ "${ROOT}/usr/share/doc/bit-manip/copyright" copyright)
file(READ "${LICENSE}" license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "${LICENSE} has no copyright line")
endif()
set(holder "${CMAKE_MATCH_1}")
set(license "${CMAKE_MATCH_2}")
string(FIND "${copyright}" "\nCopyright: ${holder}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the copyright file does not name '${holder}':\n${copyright}")
endif()
string(REGEX REPLACE "^.*\nLicense: Expat\n" "" text "${copyright}")
string(REGEX REPLACE "(^|\n) \\.\n" "\\1\n" text "${text}")
string(REGEX REPLACE "(^|\n) " "\\1" text "${text}")
if(NOT text STREQUAL license)
  message(FATAL_ERROR "the copyright file's licence differs from LICENSE:\n${copyright}")
endif()
message(STATUS "${debs}:\n${fields}")
