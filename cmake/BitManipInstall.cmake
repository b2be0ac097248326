# Installs the libraries (see BitManipLibraries.cmake) as the CMake package
# bit-manip, with a target bit-manip::NAME for each, and a pkg-config module
# bit-manip-NAME for each; the names of 1.1 and earlier as aliases; the
# programs into bin/ and the manual pages.
#
# The libraries go in CMAKE_INSTALL_LIBDIR (component "library"). The
# Debian package puts them in the multiarch directory GNUInstallDirs gives
# for a /usr prefix instead (component "debian-library", left out of a plain
# `cmake --install`), whatever prefix the build was configured with. Their
# headers go under include/bit-manip/, which the targets and the .pc files
# add to the include path.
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

set(BIT_MANIP_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/bit-manip")
get_property(BIT_MANIP_LIBRARIES GLOBAL PROPERTY BIT_MANIP_LIBRARIES)
# The system libraries that the installed static libraries link, as
# LIBRARY|PACKAGE.
get_property(BIT_MANIP_FIND_DEPENDENCIES GLOBAL PROPERTY BIT_MANIP_FIND_DEPENDENCIES)
list(REMOVE_DUPLICATES BIT_MANIP_FIND_DEPENDENCIES)

# The .pc file of LIBRARY into OUT, for LIBDIR; it finds its prefix
# relative to itself, so the install can move.
function(bit_manip_pc_file library libdir out)
  file(RELATIVE_PATH BIT_MANIP_PC_TO_PREFIX "/${libdir}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" BIT_MANIP_PC_TO_PREFIX "${BIT_MANIP_PC_TO_PREFIX}")
  set(BIT_MANIP_PC_LIBDIR "${libdir}")
  set(BIT_MANIP_PC_LIBRARY "${library}")
  get_target_property(requires bit_manip_${library} BIT_MANIP_DEPENDS)
  if(NOT requires)
    set(requires "")
  endif()
  list(TRANSFORM requires PREPEND bit-manip-)
  # The system libraries it links: with only a static archive installed,
  # every program that links it links them too, so they are required, not
  # private.
  get_target_property(uses bit_manip_${library} BIT_MANIP_PC_USES)
  if(uses)
    list(APPEND requires ${uses})
  endif()
  list(JOIN requires ", " BIT_MANIP_PC_REQUIRES)
  get_target_property(BIT_MANIP_PC_SUMMARY bit_manip_${library} BIT_MANIP_SUMMARY)
  configure_file(cmake/bit-manip-library.pc.in "${out}" @ONLY)
endfunction()

# The libraries, their headers and their CMake and pkg-config files under
# LIBDIR, as COMPONENT; further arguments (EXCLUDE_FROM_ALL) go to every
# rule.
function(bit_manip_install_libraries component libdir)
  set(cmake_dir "${libdir}/cmake")
  set(out "${PROJECT_BINARY_DIR}/install-${component}")
  set(rule COMPONENT ${component} ${ARGN})

  list(TRANSFORM BIT_MANIP_LIBRARIES PREPEND bit_manip_ OUTPUT_VARIABLE targets)
  install(TARGETS ${targets} EXPORT bit-manip-${component}
    ARCHIVE DESTINATION "${libdir}" ${rule}
    FILE_SET HEADERS DESTINATION "${BIT_MANIP_INCLUDEDIR}" ${rule})
  install(EXPORT bit-manip-${component}
    FILE bit-manip-targets.cmake
    NAMESPACE bit-manip::
    DESTINATION "${cmake_dir}/bit-manip" ${rule})
  foreach(library IN LISTS BIT_MANIP_LIBRARIES)
    bit_manip_install_strip(bit_manip_${library} "${libdir}" ${rule})
    bit_manip_pc_file(${library} "${libdir}" "${out}/bit-manip-${library}.pc")
    install(FILES "${out}/bit-manip-${library}.pc" DESTINATION "${libdir}/pkgconfig" ${rule})
  endforeach()

  configure_package_config_file(cmake/bit-manip-config.cmake.in
    "${out}/bit-manip-config.cmake"
    INSTALL_DESTINATION "${cmake_dir}/bit-manip")
  write_basic_package_version_file("${out}/bit-manip-config-version.cmake"
    COMPATIBILITY SameMajorVersion)
  install(FILES "${out}/bit-manip-config.cmake" "${out}/bit-manip-config-version.cmake"
    DESTINATION "${cmake_dir}/bit-manip" ${rule})

  # The names of 1.1 and earlier: find_package(ConfigRegister) with the
  # target ConfigRegister::ConfigRegister, and pkg-config config-register.
  configure_file(cmake/ConfigRegisterConfig.cmake.in "${out}/ConfigRegisterConfig.cmake" @ONLY)
  write_basic_package_version_file("${out}/ConfigRegisterConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
  install(FILES "${out}/ConfigRegisterConfig.cmake" "${out}/ConfigRegisterConfigVersion.cmake"
    DESTINATION "${cmake_dir}/ConfigRegister" ${rule})
  configure_file(cmake/config-register.pc.in "${out}/config-register.pc" @ONLY)
  install(FILES "${out}/config-register.pc" DESTINATION "${libdir}/pkgconfig" ${rule})
endfunction()

bit_manip_install_libraries(library "${CMAKE_INSTALL_LIBDIR}")
bit_manip_install_libraries(debian-library "${BIT_MANIP_DEBIAN_LIBDIR}" EXCLUDE_FROM_ALL)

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
