// The modal boxes the packing flow shows over the main window. Every box can be found by tests
// and tools as the active modal widget named "message_box"; its kind is in the property
// "box_kind" ("warning", "information" or "error"). Ctrl+C copies as message_copier.h says.
// A box of two buttons has 打开所在文件夹, named "open_folder_button", beside 确定, which stays
// the default: Enter and Esc give 确定.
#pragma once

#include "packaging/packing_host.h"

#include <QMessageBox>
#include <QStyle>
#include <string_view>

class QWidget;

namespace exe_packer::qt {

inline constexpr const char* box_kind_property = "box_kind";

// How a box of each kind looks: its name in the "box_kind" property and its icon.
struct box_look {
    const char* name;
    QMessageBox::Icon icon;
    QStyle::StandardPixmap pixmap;
};

box_look look_of(box_kind kind);

// Shows the box and returns, once it has been dismissed, the button that dismissed it. title
// and message are UTF-8, as the core gives them. A tool's report is set in report_font() below
// its heading: in the ordinary box as its informative text, in the scrolling box in its text
// area.
box_answer show_message_box(QWidget& root, box_kind kind, std::string_view title,
                            std::string_view message, box_buttons buttons = box_buttons::ok,
                            box_text text = box_text::own_words);

} // namespace exe_packer::qt
