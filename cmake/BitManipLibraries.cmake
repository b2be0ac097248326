# The project's libraries. bit_manip_add_library(NAME SOURCES... [DEPENDS
# LIBRARY...] [USES PACKAGE|PKGCONFIG...]) makes the static library
# bit_manip_NAME, which users know as bit-manip::NAME (CMake),
# bit-manip-NAME (pkg-config) and libbit-manip-NAME.a. DEPENDS names the
# project's other libraries that it builds on; USES the system libraries it
# links privately, by their find_package name and their pkg-config name
# (EXPAT|expat), which a static library's users must link too.
# BitManipInstall.cmake installs every library made here, and the HEADERS
# file set it is given under include/bit-manip/.
function(bit_manip_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;USES")
  set(target bit_manip_${name})
  add_library(${target} STATIC ${arg_SOURCES})
  add_library(bit-manip::${name} ALIAS ${target})
  target_compile_features(${target} PUBLIC cxx_std_20)
  list(TRANSFORM arg_DEPENDS PREPEND bit-manip:: OUTPUT_VARIABLE dependencies)
  target_link_libraries(${target} PUBLIC ${dependencies})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME bit-manip-${name}
    EXPORT_NAME ${name}
    POSITION_INDEPENDENT_CODE ON
    BIT_MANIP_DEPENDS "${arg_DEPENDS}")
  foreach(use IN LISTS arg_USES)
    string(REPLACE "|" ";" use "${use}")
    list(GET use 0 package)
    list(GET use 1 pkgconfig)
    find_package(${package} REQUIRED GLOBAL)
    target_link_libraries(${target} PRIVATE ${package}::${package})
    set_property(TARGET ${target} APPEND PROPERTY BIT_MANIP_PACKAGES ${package})
    set_property(TARGET ${target} APPEND PROPERTY BIT_MANIP_PC_USES ${pkgconfig})
    set_property(GLOBAL APPEND PROPERTY BIT_MANIP_FIND_DEPENDENCIES "${name}|${package}")
  endforeach()
  bit_manip_target_defaults(${target})
  set_property(GLOBAL APPEND PROPERTY BIT_MANIP_LIBRARIES ${name})
endfunction()
