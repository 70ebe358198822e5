# Turns a binary file into a C++ byte array at build time, so data taken from a Debian package
# (the UI fonts) is compiled in without a copy in the repository.
#
# In a CMakeLists.txt:  include(cmake/EmbedFile.cmake)
#                       vantrell_embed_file(<target> <input file> <C++ symbol>)
# adds a generated source defining `const unsigned char <symbol>[]` and
# `const std::size_t <symbol>_SIZE` in namespace vantrell::embedded.
# The same file is the script that generates it (cmake -P).

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  if(size EQUAL 0)
    message(FATAL_ERROR "${INPUT} is empty")
  endif()
  # 32 bytes per line keeps the generated file readable for the compiler and for humans.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT}; do not edit.\n"
    "#include <cstddef>\n"
    "namespace vantrell::embedded {\n"
    "extern const unsigned char ${SYMBOL}[];\n"
    "extern const std::size_t ${SYMBOL}_SIZE;\n"
    "alignas(16) const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
    "const std::size_t ${SYMBOL}_SIZE = ${size};\n"
    "}  // namespace vantrell::embedded\n")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

set(VANTRELL_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(vantrell_embed_file target input symbol)
  if(NOT EXISTS "${input}")
    message(FATAL_ERROR "${input} is missing: install the Debian package that provides it.")
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol} -P "${VANTRELL_EMBED_SCRIPT}"
    DEPENDS "${input}" "${VANTRELL_EMBED_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
