# Installs the library as a CMake package (ConfigRegister::ConfigRegister)
# and a pkg-config module (config-register), the programs into bin/ and the
# manual pages.
#
# The library goes in CMAKE_INSTALL_LIBDIR (component "library"). The Debian
# package puts it in the multiarch directory GNUInstallDirs gives for a /usr
# prefix instead (component "debian-library", left out of a plain
# `cmake --install`), whatever prefix the build was configured with.
include(CMakePackageConfigHelpers)

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(BIT_MANIP_DEBIAN_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
else()
  set(BIT_MANIP_DEBIAN_LIBDIR "lib")
endif()

# With `cmake --install --strip` and in packages (CPACK_STRIP_FILES), strips
# TARGET, installed in DESTINATION, as Debian's dh_strip does: CMake's own
# strip keeps the .comment and .note sections and leaves static libraries
# alone, so lintian would still flag both. Further arguments go to install().
function(bit_manip_install_strip target destination)
  set(options --remove-section=.comment --remove-section=.note)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND options --strip-debug --enable-deterministic-archives)
  endif()
  list(JOIN options " " options)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" ${options}
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" ${ARGN})
endfunction()

# The library, its headers and its CMake and pkg-config files under LIBDIR,
# as COMPONENT; further arguments (EXCLUDE_FROM_ALL) go to every rule.
function(bit_manip_install_library component libdir)
  set(cmake_dir "${libdir}/cmake/ConfigRegister")
  set(out "${PROJECT_BINARY_DIR}/install-${component}")
  set(rule COMPONENT ${component} ${ARGN})

  install(TARGETS config_register EXPORT ConfigRegisterTargets-${component}
    ARCHIVE DESTINATION "${libdir}" ${rule}
    FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" ${rule})
  bit_manip_install_strip(config_register "${libdir}" ${rule})
  install(EXPORT ConfigRegisterTargets-${component}
    FILE ConfigRegisterTargets.cmake
    NAMESPACE ConfigRegister::
    DESTINATION "${cmake_dir}" ${rule})

  configure_package_config_file(cmake/ConfigRegisterConfig.cmake.in
    "${out}/ConfigRegisterConfig.cmake"
    INSTALL_DESTINATION "${cmake_dir}")
  write_basic_package_version_file("${out}/ConfigRegisterConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
  install(FILES "${out}/ConfigRegisterConfig.cmake" "${out}/ConfigRegisterConfigVersion.cmake"
    DESTINATION "${cmake_dir}" ${rule})

  # The .pc file finds its prefix relative to itself, so the install can move.
  file(RELATIVE_PATH BIT_MANIP_PC_TO_PREFIX "/${libdir}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" BIT_MANIP_PC_TO_PREFIX "${BIT_MANIP_PC_TO_PREFIX}")
  set(BIT_MANIP_PC_LIBDIR "${libdir}")
  configure_file(cmake/config-register.pc.in "${out}/config-register.pc" @ONLY)
  install(FILES "${out}/config-register.pc" DESTINATION "${libdir}/pkgconfig" ${rule})
endfunction()

bit_manip_install_library(library "${CMAKE_INSTALL_LIBDIR}")
bit_manip_install_library(debian-library "${BIT_MANIP_DEBIAN_LIBDIR}" EXCLUDE_FROM_ALL)

foreach(program bit-manip regview)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    bit_manip_install_strip(${program} "${CMAKE_INSTALL_BINDIR}")
  endif()
endforeach()

# Gzips SOURCE into OUTPUT at build time with `gzip -9n` (best compression,
# no name or time stamp, so that packages are reproducible), as Debian wants
# manual pages and changelogs, and installs it into DESTINATION.
find_program(BIT_MANIP_GZIP gzip REQUIRED)
function(bit_manip_install_gzipped source output destination)
  string(REGEX REPLACE "\\.gz$" "" copy "${output}")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${copy}"
    COMMAND "${BIT_MANIP_GZIP}" -9nf "${copy}"
    DEPENDS "${source}"
    VERBATIM)
  get_filename_component(file "${output}" NAME)
  string(MAKE_C_IDENTIFIER "gzip_${file}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
  install(FILES "${output}" DESTINATION "${destination}")
endfunction()

# Every man/NAME.SECTION page; a program's page goes with the program.
file(GLOB BIT_MANIP_MAN_PAGES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/man/*.[1-9]")
foreach(page IN LISTS BIT_MANIP_MAN_PAGES)
  get_filename_component(name "${page}" NAME)
  get_filename_component(program "${page}" NAME_WLE)
  string(REGEX REPLACE "^.*\\." "" section "${name}")
  if(section STREQUAL "1" AND NOT TARGET ${program})
    continue()
  endif()
  bit_manip_install_gzipped("${page}" "${PROJECT_BINARY_DIR}/man/${name}.gz"
    "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
