// Where the controls of the test program's main window lie, in its client area: what the
// suites of its layout compare, row by row.
#pragma once

#include "ui_driver.h"

#include <array>
#include <cstddef>
#include <windows.h>

namespace exe_packer::win32::testing {

inline RECT place_of(HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, window().root, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The places of the path rows' controls, top to bottom.
struct row_places {
    std::array<RECT, 3> label{};
    std::array<RECT, 3> entry{};
    std::array<RECT, 3> browse{};
};

inline row_places places_of_rows() {
    row_places places;
    for (std::size_t row = 0; row < places.label.size(); ++row) {
        const path_row_controls& controls = window().path_rows.at(row);
        places.label[row] = place_of(controls.label);
        places.entry[row] = place_of(controls.path);
        places.browse[row] = place_of(controls.browse);
    }
    return places;
}

} // namespace exe_packer::win32::testing
