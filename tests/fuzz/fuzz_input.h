// Turning one fuzzer input into the pieces a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer::fuzzing {

inline std::string_view as_bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every byte equal to separator; n separators give n + 1 pieces, empty ones
// included, so that empty strings are reached as easily as any other.
inline std::vector<std::string> split(std::string_view input, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = input.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(input.substr(start));
            return pieces;
        }
        pieces.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace exe_packer::fuzzing
