// The real main window in the benchmark's own process, driven as a user drives it: fields
// filled, the start button pressed, the box that ends the run dismissed with its OK button.
#pragma once

#include "window/main_window.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QPushButton;

namespace exe_packer::bench {

class window_session {
public:
    window_session();
    ~window_session();
    window_session(const window_session&) = delete;
    window_session& operator=(const window_session&) = delete;

    qt::main_window& root() { return *root_; }

    void set_fields(const QString& py_file, const QString& icon_file, const QString& output_dir);

    // Presses the start button and returns the nanoseconds from the press to the end of the
    // first paint of the box that the run shows. on_box runs while the box is up, before it is
    // dismissed.
    std::int64_t press(const std::function<void(QWidget& box)>& on_box = {});

private:
    std::unique_ptr<qt::main_window> root_;
    QPushButton* start_ = nullptr;
};

} // namespace exe_packer::bench
