# cpack -G DEB: one package with the program, the headers, the library and
# its CMake and pkg-config files.
set(BIT_MANIP_MAINTAINER "bit-manip maintainers <maintainers@users.noreply.c-seed-0ef23b9c.example>"
  CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "bit-manip")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "bit-manip edits one configuration register through its word, byte and field views and prints a breakdown after each step. The package also holds the ConfigRegister C++20 library, its headers, and its CMake and pkg-config files.")
set(CPACK_PACKAGE_CONTACT "${BIT_MANIP_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BIT_MANIP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
