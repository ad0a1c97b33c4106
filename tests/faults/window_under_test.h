// The real main window, shown, with its fields and start button at hand. A press goes through
// the real button and returns once the run is over and every box it showed has been read and
// dismissed.
#pragma once

#include "box_reader.h"
#include "window/main_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

namespace exe_packer::faults {

struct field_texts {
    QString py_file;
    QString icon_file;
    QString output_dir;

    bool operator==(const field_texts&) const = default;
};

// For QCOMPARE's report of a mismatch.
inline char* toString(const field_texts& texts) {
    return QTest::toString(
        QStringLiteral("[%1] [%2] [%3]").arg(texts.py_file, texts.icon_file, texts.output_dir));
}

class window_under_test {
public:
    window_under_test() : root_(std::make_unique<qt::main_window>()) {
        root_->show();
        entries_ = {find<QLineEdit>("py_file_entry"), find<QLineEdit>("icon_file_entry"),
                    find<QLineEdit>("output_dir_entry")};
        start_ = find<QPushButton>("start_button");
    }

    bool ready() const {
        return QTest::qWaitForWindowExposed(root_.get()) && start_ != nullptr &&
               entries_[0] != nullptr && entries_[1] != nullptr && entries_[2] != nullptr;
    }

    qt::main_window& root() { return *root_; }

    // Puts each text into its field as a paste from the keyboard does (QTest can type ASCII
    // only).
    void type_fields(const field_texts& texts) {
        const std::array<const QString*, 3> values{&texts.py_file, &texts.icon_file,
                                                   &texts.output_dir};
        for (std::size_t row = 0; row < entries_.size(); ++row) {
            entries_[row]->setFocus();
            entries_[row]->selectAll();
            entries_[row]->insert(*values[row]);
        }
    }

    field_texts fields() const {
        return {entries_[0]->text(), entries_[1]->text(), entries_[2]->text()};
    }

    std::vector<qt::testing::shown_box>
    press_start(const qt::testing::box_inspector& inspect = {}) {
        return qt::testing::boxes_shown_by([this] { QTest::mouseClick(start_, Qt::LeftButton); },
                                           inspect);
    }

private:
    template <typename widget> widget* find(const char* name) {
        return root_->findChild<widget*>(QString::fromLatin1(name));
    }

    std::unique_ptr<qt::main_window> root_;
    std::array<QLineEdit*, 3> entries_{};
    QPushButton* start_ = nullptr;
};

} // namespace exe_packer::faults
