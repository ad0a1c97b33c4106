#include "drop_routing.h"

#include "window_layout.h"

#include <algorithm>

namespace exe_packer {
namespace {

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

// Whether the row's picker would offer item: a directory picker any directory, a file picker
// a file that one of its patterns names ("*.ico" -> ".ico").
bool offers(const layout::path_row& row, const dropped_item& item) {
    if (row.picker == layout::picker_kind::choose_directory) {
        return item.is_directory;
    }
    if (item.is_directory || row.filter == nullptr) {
        return false;
    }
    return std::any_of(row.filter->patterns.begin(), row.filter->patterns.end(),
                       [&item](std::string_view pattern) {
                           return ends_with_any_case(item.path, pattern.substr(1));
                       });
}

} // namespace

std::optional<std::size_t> row_for_item(const dropped_item& item) {
    for (std::size_t row = 0; row < layout::path_rows.size(); ++row) {
        if (offers(layout::path_rows[row], item)) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> route_drop(std::span<const dropped_item> items,
                                      std::optional<std::size_t> onto_row) {
    if (items.empty() || items.front().path.empty()) {
        return std::nullopt;
    }
    if (onto_row && *onto_row < layout::path_rows.size()) {
        return onto_row;
    }
    return row_for_item(items.front());
}

} // namespace exe_packer
