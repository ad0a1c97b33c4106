// Finding the main window's widgets by the object names other tools rely on.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>

namespace exe_packer::qt::testing {

struct window_widgets {
    std::array<QLineEdit*, 3> entries{};
    std::array<QPushButton*, 3> browse{};
    std::array<QLabel*, 3> labels{}; // found as the buddies of the entries
    QPushButton* start = nullptr;
};

inline window_widgets find_widgets(QWidget& root) {
    window_widgets found;
    const std::array<const char*, 3> rows{"py_file", "icon_file", "output_dir"};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const QString name = QString::fromLatin1(rows[row]);
        found.entries[row] = root.findChild<QLineEdit*>(name + QStringLiteral("_entry"));
        found.browse[row] = root.findChild<QPushButton*>(name + QStringLiteral("_browse"));
        for (QLabel* label : root.findChildren<QLabel*>()) {
            if (found.entries[row] != nullptr && label->buddy() == found.entries[row]) {
                found.labels[row] = label;
            }
        }
    }
    found.start = root.findChild<QPushButton*>(QStringLiteral("start_button"));
    return found;
}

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

} // namespace exe_packer::qt::testing

namespace exe_packer::qt::testing {

// Types text into a widget one key press at a time. QTest::keyClicks takes Latin-1 only.
inline void type_text(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

} // namespace exe_packer::qt::testing
