// Finding and reading what the program shows, for every Qt suite: the main window's widgets by
// the object names other tools rely on, the modal windows a press opens, and the message boxes.
//
// Every box the window shows is modal and is the application's active modal widget while it
// is open, with the objectName "message_box":
//   - a short message is a QMessageBox: title = windowTitle(), text = text(), kind from icon();
//     a tool's report is its informativeText(), below the heading in text();
//   - a long message is the program's scrolling box: title = windowTitle(), the message's first
//     line in the QLabel named "message_heading" and the rest in the report_view named
//     "message_text" (a message without a line feed has no heading: all of it is in the text
//     area; a long line there is in pieces, read joined again: report_view.h), kind in
//     the property "box_kind" ("warning", "information", "error"); its OK
//     button is in a QDialogButtonBox.
// A box of two buttons has 打开所在文件夹 as the QPushButton named "open_folder_button".
// A modal window is opened from inside a button's action and blocks it, so a test arms a
// reader before it presses the button: modals_shown_by() looks for the active modal widget from
// the event loop while the action runs, and hands each new one to the test once. On top of it,
// boxes_shown_by() reads each box, lets the test act on it (press keys, look at its geometry),
// and then dismisses it with its OK button unless the test closed it already. It returns every
// box, in order.
#pragma once

#include "packaging/packing_host.h"
#include "window/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace exe_packer::qt::testing {

// The main window's widgets, row by row: py_file, icon_file, output_dir.
struct window_widgets {
    std::array<QLineEdit*, 3> entries{};
    std::array<QPushButton*, 3> browse{};
    std::array<QLabel*, 3> labels{}; // found as the buddies of the entries
    QPushButton* start = nullptr;
};

window_widgets find_widgets(QWidget& root);

// The status line below the start button, or null.
QLabel* find_status_line(QWidget& root);

// Fails the calling test unless every widget was found.
#define EXE_PACKER_REQUIRE_WIDGETS(found)                                                          \
    do {                                                                                           \
        for (std::size_t row_ = 0; row_ < 3; ++row_) {                                             \
            QVERIFY((found).entries[row_] != nullptr);                                             \
            QVERIFY((found).browse[row_] != nullptr);                                              \
            QVERIFY((found).labels[row_] != nullptr);                                              \
        }                                                                                          \
        QVERIFY((found).start != nullptr);                                                         \
    } while (false)

// Types text into a widget one key press at a time. QTest::keyClicks takes Latin-1 only.
void type_text(QWidget* widget, const QString& text);

// Runs action, which opens modal windows and waits for each, and calls on_modal once for each
// modal window that is shown meanwhile, from the event loop. An action that starts a run
// returns once the run and the boxes that follow it are over.
void modals_shown_by(const std::function<void()>& action,
                     const std::function<void(QWidget& modal)>& on_modal);

struct shown_box {
    QString title;
    QString text;
    QString kind;           // "warning", "information" or "error"
    bool scrolling = false; // the scrolling box rather than a QMessageBox
    QWidget* parent = nullptr;
    bool modal = false;
    QStringList buttons;    // their texts, in the order the box was given them
    QString default_button; // the text of the button Enter presses
    QString focused_button; // the text of the button the box gives the focus, if any
};

// The box's 打开所在文件夹 button, or null.
QPushButton* open_folder_button(QWidget& box);

// How read_box names a box of the core's kind: "warning", "information", "error".
QString kind_name(box_kind kind);

// The open message box, if the active modal widget is one.
QWidget* active_box();
shown_box read_box(QWidget& box);
// Presses the box's OK button.
void dismiss_box(QWidget& box);

using box_inspector = std::function<void(QWidget& box, const shown_box& read)>;

std::vector<shown_box> boxes_shown_by(const std::function<void()>& action,
                                      const box_inspector& inspect = {});

// What the three fields hold.
struct field_texts {
    QString py_file;
    QString icon_file;
    QString output_dir;

    bool operator==(const field_texts&) const = default;
};

// For QCOMPARE's report of a mismatch.
char* toString(const field_texts& texts);

// The real main window, shown, with its fields and start button at hand. A press goes through
// the real button and returns once the run is over and every box it showed has been read and
// dismissed.
class window_under_test {
public:
    window_under_test();

    // True once the window is on the screen with every widget found.
    [[nodiscard]] bool ready() const;

    qt::main_window& root() { return *root_; }
    [[nodiscard]] const window_widgets& widgets() const { return widgets_; }

    // Puts each text into its field as a paste from the keyboard does (QTest can type ASCII
    // only).
    void type_fields(const field_texts& texts);
    [[nodiscard]] field_texts fields() const;

    std::vector<shown_box> press_start(const box_inspector& inspect = {});

private:
    std::unique_ptr<qt::main_window> root_;
    window_widgets widgets_;
};

} // namespace exe_packer::qt::testing
