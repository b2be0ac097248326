# Builds the README's example programs and checks what they print, so that
# the README cannot drift from the library. An example is the first ```cpp
# block under its "## " heading (or "### ", given so); the first ```text
# block after it is its exact standard output.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")
file(READ "${PROJECT_SOURCE_DIR}/README.md" _readme)

# The text of the first ```LANG block in TEXT, in OUT.
function(_readme_block text lang out)
  string(FIND "${text}" "\n```${lang}\n" start)
  if(start EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "\n```${lang}\n" skip)
  math(EXPR start "${start} + ${skip}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n```\n" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" 0 ${end} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

# readme_example(NAME HEADING [LIBRARY [INCLUDE_DIR]]): the test
# readme_example_NAME, linked with bit-manip::LIBRARY (register if not
# given), with INCLUDE_DIR on its include path. HEADING is a "## " one's
# text, or "### TEXT" for a subsection.
function(readme_example name heading)
  set(library register)
  if(ARGC GREATER 2)
    set(library ${ARGV2})
  endif()
  if(NOT heading MATCHES "^#")
    set(heading "## ${heading}")
  endif()
  string(FIND "${_readme}" "\n${heading}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md has no section '${heading}'")
  endif()
  string(SUBSTRING "${_readme}" ${at} -1 section)
  string(SUBSTRING "${section}" 1 -1 after_heading)
  # The section ends at the next heading of its level or above.
  foreach(end_at "\n## " "\n### ")
    string(FIND "${after_heading}" "${end_at}" next)
    if(NOT next EQUAL -1)
      string(SUBSTRING "${after_heading}" 0 ${next} after_heading)
    endif()
    if(heading MATCHES "^## ")
      break()
    endif()
  endforeach()
  set(section "${after_heading}")
  _readme_block("${section}" cpp code)
  _readme_block("${section}" text output)
  if(code STREQUAL "" OR output STREQUAL "")
    message(FATAL_ERROR "README.md '${heading}' needs a ```cpp block and a ```text block")
  endif()

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/readme")
  file(CONFIGURE OUTPUT "${dir}/${name}.cpp" CONTENT "${code}" @ONLY)
  file(CONFIGURE OUTPUT "${dir}/${name}.txt" CONTENT "${output}" @ONLY)
  add_executable(readme_${name} "${dir}/${name}.cpp")
  target_link_libraries(readme_${name} PRIVATE bit-manip::${library})
  if(ARGC GREATER 3)
    target_include_directories(readme_${name} PRIVATE ${ARGV3})
  endif()
  bit_manip_target_defaults(readme_${name})
  add_test(NAME readme_example_${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:readme_${name}>
            -DEXPECTED=${dir}/${name}.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/check_output.cmake)
endfunction()
