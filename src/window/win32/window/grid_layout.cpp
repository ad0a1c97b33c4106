/*
 * Measures the main window's controls, has the core place them and moves them there. lay_out_grid
 * turns each control's size into a cell with scaled padding, using the helper for its kind;
 * place_in_grid works out the places for the given width, and move_to applies them. Nothing is
 * kept between calls, so a new font, DPI or width takes effect only when lay_out_grid is called
 * again.
 */
#include "window/grid_layout.h"

#include "packaging/grid_placement.h"
#include "packaging/texts.h"
#include "platform/dpi_metrics.h"
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"

#include <algorithm>
#include <optional>
#include <string>

namespace exe_packer::win32 {
namespace {

// Measures the text the control shows now, for labels and buttons alike. The extra character is
// room for the terminator GetWindowTextW writes; resize then cuts the string to what was really
// copied.
layout::extent label_size(HWND label, HFONT font) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
    const SIZE extent = text_extent_of(label, font, text.c_str());
    return {extent.cx, extent.cy};
}

// 50 average characters of the font, plus the edit's margins and its sunken border.
layout::extent entry_size(HWND entry, HFONT font, const TEXTMETRICW& metrics, UINT dpi) {
    // EM_GETMARGINS packs the left margin in the low word and the right one in the high word.
    const auto margins = static_cast<DWORD>(SendMessageW(entry, EM_GETMARGINS, 0, 0));
    // Doubled for the two opposite sides. At 96 DPI an edge is 2 pixels, so a font 15 pixels tall
    // gives an entry of 15 + 4 + 4 = 23.
    const int border_width = 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi);
    const int border_height = 2 * GetSystemMetricsForDpi(SM_CYEDGE, dpi);
    const int width = layout::entry_width_in_characters * average_character_width(entry, font) +
                      LOWORD(margins) + HIWORD(margins) + border_width;
    return {width, metrics.tmHeight + scale_for_dpi(4, dpi) + border_height};
}

layout::extent button_size(HWND button, HFONT font, const TEXTMETRICW& metrics, UINT dpi) {
    const layout::extent text = label_size(button, font);
    return {text.width + scale_for_dpi(24, dpi), metrics.tmHeight + scale_for_dpi(10, dpi)};
}

// As wide as an entry whatever it shows, so that a long line never widens its column, and one
// line tall: the status line never wraps.
layout::extent status_size(HWND status, HFONT font, const TEXTMETRICW& metrics,
                           layout::extent entry) {
    // A fixed sample is measured, not the line's current text, which starts out empty; only its
    // height is used.
    const std::wstring sample = to_utf16(text::packing_status);
    const SIZE extent = text_extent_of(status, font, sample.c_str());
    return {entry.width, std::max<int>(metrics.tmHeight, extent.cy)};
}

// The padding of window_layout.h is in device-independent pixels.
layout::grid_cell cell_for(layout::extent size, const layout::cell_padding& padding, UINT dpi) {
    return {size,
            {scale_for_dpi(padding.horizontal, dpi), scale_for_dpi(padding.vertical, dpi),
             padding.alignment, scale_for_dpi(padding.extra_bottom, dpi)}};
}

void move_to(HWND control, const std::optional<layout::widget_place>& place) {
    // A cell without a place leaves its control where it is.
    if (place) {
        MoveWindow(control, place->x, place->y, place->width, place->height, TRUE);
    }
}

} // namespace

// The returned size must not depend on width: the main window uses it as the least size it can be
// dragged to, and would otherwise be unable to shrink again after being widened.
layout::extent lay_out_grid(const main_window_controls& controls, HFONT font, UINT dpi, int width) {
    const TEXTMETRICW metrics = text_metrics_of(controls.root, font);
    const auto& rows = controls.path_rows;
    layout::grid_cells cells{};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        cells[row][0] = cell_for(label_size(rows[row].label, font), layout::label_padding, dpi);
        cells[row][1] =
            cell_for(entry_size(rows[row].path, font, metrics, dpi), layout::entry_padding, dpi);
        cells[row][2] = cell_for(button_size(rows[row].browse, font, metrics, dpi),
                                 layout::browse_padding, dpi);
    }
    cells[layout::start_button_row][layout::start_button_column] = cell_for(
        button_size(controls.start_packing_button, font, metrics, dpi), layout::start_padding, dpi);
    // The first row's entry stands for them all, as its size depends on font, margins and DPI, not
    // on its text.
    cells[layout::status_row][layout::status_column] =
        cell_for(status_size(controls.status_line, font, metrics,
                             entry_size(rows[0].path, font, metrics, dpi)),
                 layout::status_padding, dpi);

    const layout::placed_grid grid = layout::place_in_grid(cells, width);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        move_to(rows[row].label, grid.places[row][0]);
        move_to(rows[row].path, grid.places[row][1]);
        move_to(rows[row].browse, grid.places[row][2]);
    }
    move_to(controls.start_packing_button,
            grid.places[layout::start_button_row][layout::start_button_column]);
    move_to(controls.status_line, grid.places[layout::status_row][layout::status_column]);
    // What the grid needs, whatever the width it was given.
    return layout::place_in_grid(cells).size;
}

} // namespace exe_packer::win32
