// Where files dragged onto the window from a file manager go. A drop onto a field fills that
// field, whatever the item is: the user chose the field. A drop anywhere else on the window
// goes to the field whose picker would have offered the item.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace exe_packer {

// One dropped item, as the front end found it on the local file system.
struct dropped_item {
    std::string_view path; // the full local path, UTF-8, as a picker would return it
    bool is_directory = false;
};

// The row (an index into layout::path_rows) whose field takes a drop of items, or nothing when
// the window refuses it. onto_row is the row whose entry field lies under the pointer, if any.
// Of several items the first decides: its path, exactly as the front end has it, becomes the
// field's whole text, and the others are dropped. Nothing is trimmed or tested beyond the
// first item's name and kind.
std::optional<std::size_t> route_drop(std::span<const dropped_item> items,
                                      std::optional<std::size_t> onto_row);

// The row whose picker offers item, beside the fields: a script (.py, .pyw), an icon image
// (one of the icon picker's extensions) or a directory. Any case of the extension counts, as
// it does on Windows, where the user's file manager shows "APP.PY" as a Python file.
std::optional<std::size_t> row_for_item(const dropped_item& item);

} // namespace exe_packer
