#include "drop_routing.h"

#include "window_layout.h"

#include <algorithm>
#include <array>

namespace exe_packer {
namespace {

constexpr std::size_t py_file_row = 0;
constexpr std::size_t icon_file_row = 1;
constexpr std::size_t output_dir_row = 2;

constexpr std::array<std::string_view, 2> script_extensions{".py", ".pyw"};

constexpr char lower_ascii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

// Only ASCII letters fold: a UTF-8 byte of another character never equals one of them.
bool ends_with_any_case(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - suffix.size());
    return std::equal(
        tail.begin(), tail.end(), suffix.begin(), suffix.end(),
        [](char left, char right) { return lower_ascii(left) == lower_ascii(right); });
}

// "*.ico" -> ".ico": the icon picker's own patterns are the list of icon extensions.
bool has_icon_extension(std::string_view path) {
    return std::any_of(
        layout::icon_patterns.begin(), layout::icon_patterns.end(),
        [path](std::string_view pattern) { return ends_with_any_case(path, pattern.substr(1)); });
}

} // namespace

std::optional<std::size_t> row_for_item(const dropped_item& item) {
    if (item.is_directory) {
        return output_dir_row;
    }
    if (std::any_of(script_extensions.begin(), script_extensions.end(),
                    [&item](std::string_view extension) {
                        return ends_with_any_case(item.path, extension);
                    })) {
        return py_file_row;
    }
    if (has_icon_extension(item.path)) {
        return icon_file_row;
    }
    return std::nullopt;
}

std::optional<drop_target> route_drop(std::span<const dropped_item> items,
                                      std::optional<std::size_t> onto_row) {
    if (items.empty() || items.front().path.empty()) {
        return std::nullopt;
    }
    const dropped_item& first = items.front();
    if (onto_row && *onto_row < layout::path_rows.size()) {
        return drop_target{*onto_row, 0};
    }
    if (const auto row = row_for_item(first)) {
        return drop_target{*row, 0};
    }
    return std::nullopt;
}

} // namespace exe_packer
