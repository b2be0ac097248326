# cpack -G DEB: one package with the programs and their manual pages, the
# headers, the library and its CMake and pkg-config files, and the copyright
# file and changelog Debian asks for.
set(BIT_MANIP_MAINTAINER "bit-manip maintainers <maintainers@users.noreply.c-seed-0ef23b9c.example>"
  CACHE STRING "Maintainer named in the packages")

# /usr/share/doc/bit-manip/copyright in Debian's machine-readable format,
# made from LICENSE: its copyright line, and the text below it as the
# License paragraph (each line indented by one space, empty lines as " .").
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _bit_manip_license)
if(NOT _bit_manip_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line followed by the licence text")
endif()
set(BIT_MANIP_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" BIT_MANIP_LICENSE_TEXT)
string(REGEX REPLACE "\n\n+" "\n.\n" BIT_MANIP_LICENSE_TEXT "${BIT_MANIP_LICENSE_TEXT}")
string(REPLACE "\n" "\n " BIT_MANIP_LICENSE_TEXT " ${BIT_MANIP_LICENSE_TEXT}")
configure_file(packaging/copyright.in "${PROJECT_BINARY_DIR}/copyright" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# A native package's changelog is changelog.gz; its newest entry must be for
# this version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/packaging/changelog")
file(READ "${PROJECT_SOURCE_DIR}/packaging/changelog" _bit_manip_changelog LIMIT 200)
if(NOT _bit_manip_changelog MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  string(REGEX MATCH "^[^\n]*" _bit_manip_changelog "${_bit_manip_changelog}")
  message(FATAL_ERROR "packaging/changelog starts with '${_bit_manip_changelog}', "
                      "not an entry for ${PROJECT_NAME} ${PROJECT_VERSION}")
endif()
bit_manip_install_gzipped("${PROJECT_SOURCE_DIR}/packaging/changelog"
  "${PROJECT_BINARY_DIR}/changelog.gz" "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "bit-manip")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# CPack indents these lines and turns the empty one into " ."; each stays
# under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
bit-manip shows how one 32-bit hardware configuration register looks when
it is written through three overlaid views: the whole word, its four bytes
and fifteen named bit fields. It edits one value in five steps and prints
the value's breakdown after each. regview decodes, composes and compares
register values from the command line or standard input: of the same
register, or of any register of a device that a CMSIS-SVD file describes,
and it generates C++ headers of a device's registers.

The package also holds the C++20 libraries that both programs are built
on: the register library, in which any register of 8, 16, 32 or 64 bits is
declared as one enum and one table, and the register map library, which
loads SVD files. Their headers, static libraries, and CMake and pkg-config
files for using them from other code (bit-manip::register and
bit-manip::regmap, bit-manip-register and bit-manip-regmap).]])
set(CPACK_PACKAGE_CONTACT "${BIT_MANIP_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BIT_MANIP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The static regmap library links expat: a program built with it needs its
# development files. The programs themselves need only libexpat1, which
# dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libexpat1-dev")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# One package from every component but the library in CMAKE_INSTALL_LIBDIR,
# whose place the multiarch copy takes (see BitManipInstall.cmake).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian-library)
include(CPack)
