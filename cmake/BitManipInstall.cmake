# Installs the library as a CMake package (ConfigRegister::ConfigRegister)
# and a pkg-config module (config-register), and the program into bin/.
include(CMakePackageConfigHelpers)

set(BIT_MANIP_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/ConfigRegister")

install(TARGETS config_register EXPORT ConfigRegisterTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT ConfigRegisterTargets
  NAMESPACE ConfigRegister::
  DESTINATION "${BIT_MANIP_CMAKE_DIR}")

configure_package_config_file(cmake/ConfigRegisterConfig.cmake.in
  "${PROJECT_BINARY_DIR}/ConfigRegisterConfig.cmake"
  INSTALL_DESTINATION "${BIT_MANIP_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ConfigRegisterConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/ConfigRegisterConfig.cmake"
  "${PROJECT_BINARY_DIR}/ConfigRegisterConfigVersion.cmake"
  DESTINATION "${BIT_MANIP_CMAKE_DIR}")

# The .pc file finds its prefix relative to itself, so the install can move.
file(RELATIVE_PATH BIT_MANIP_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" BIT_MANIP_PC_TO_PREFIX "${BIT_MANIP_PC_TO_PREFIX}")
configure_file(cmake/config-register.pc.in "${PROJECT_BINARY_DIR}/config-register.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/config-register.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

if(TARGET bit-manip)
  install(TARGETS bit-manip RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
