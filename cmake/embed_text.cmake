# Writes a C++ source that defines one text, a file's bytes, as a constant:
#   cmake -DIN=FILE -DOUT=FILE.cpp -DNAME=NAME -DHEADER=HEADER -P embed_text.cmake
# defines `const std::string_view NAME` (qualified as HEADER declares it),
# from a raw string literal, so that the file needs no escaping.
file(READ "${IN}" text)
set(delimiter "embed")
if(text MATCHES "\\)${delimiter}\"")
  message(FATAL_ERROR "${IN} holds )${delimiter}\", which would end the literal")
endif()
get_filename_component(source "${IN}" NAME)
file(WRITE "${OUT}.tmp"
  "// ${source}, embedded by cmake/embed_text.cmake: edit ${source}, not this.\n"
  "#include \"${HEADER}\"\n\n"
  "const std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
