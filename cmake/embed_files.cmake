# Writes OUTPUT, a C++ header that holds each file of FILES (in DIRECTORY) byte for byte:
#   inline constexpr std::array<embedded_file, N> NAME{{name, bytes}, ...};
# so that a test run under an emulator needs no path to its fixtures. Run with cmake -P.
set(entries "")
set(count 0)
foreach(file IN LISTS FILES)
    file(READ "${DIRECTORY}/${file}" hex HEX)
    # Every byte as \xHH: none needs quoting, none ends the literal early.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(APPEND entries "    embedded_file{\"${file}\", std::string_view(\"${escaped}\", ${size})},\n")
    math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Made by cmake/embed_files.cmake from ${DIRECTORY}: do not edit.
#pragma once

#include <array>
#include <string_view>

struct embedded_file {
    std::string_view name;
    std::string_view bytes;
};

inline constexpr std::array<embedded_file, ${count}> ${NAME}{
${entries}};
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
