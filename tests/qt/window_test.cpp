// The main window as built, and the three pickers driven through the real file dialogs.
#include "packaging/window_layout.h"
#include "packing_window.h"
#include "window/main_window.h"
#include "window_finder.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

using exe_packer::qt::main_window;
using exe_packer::qt::packing_window;
using namespace exe_packer::qt::testing;
namespace layout = exe_packer::layout;

namespace {

// Runs action (which opens a modal file dialog and waits for it) and hands the dialog to
// answer once it is open. Returns false if no file dialog appeared. Should answer fail and leave
// the dialog open, the dialog is cancelled, so that the test ends with its failure.
bool answer_file_dialog(const std::function<void()>& action,
                        const std::function<void(QFileDialog&)>& answer) {
    bool answered = false;
    modals_shown_by(action, [&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr || answered) {
            return;
        }
        answered = true;
        const QPointer<QFileDialog> guard(dialog);
        answer(*dialog);
        if (guard && guard->isVisible() && QTest::currentTestFailed()) {
            guard->reject();
        }
    });
    return answered;
}

// The dialog's button of a role: Open or Choose (AcceptRole), Cancel (RejectRole).
QAbstractButton* dialog_button(QFileDialog& dialog, QDialogButtonBox::ButtonRole role) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (buttons == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == role) {
            return button;
        }
    }
    return nullptr;
}

// Presses the dialog's own Open (or Choose) button.
void press_accept(QFileDialog& dialog) {
    QAbstractButton* accept = dialog_button(dialog, QDialogButtonBox::AcceptRole);
    QVERIFY(accept != nullptr);
    QVERIFY(accept->isEnabled());
    QTest::mouseClick(accept, Qt::LeftButton);
}

// Waits until the dialog is the active window with the focus inside it, as a user sees it.
// Until then, the focus may still arrive and change how the dialog takes what is done in it.
void wait_until_active(QFileDialog& dialog) {
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTRY_VERIFY(QApplication::focusWidget() != nullptr &&
                dialog.isAncestorOf(QApplication::focusWidget()));
}

// The dialog's view of files that is on show (list or details, whichever it remembers).
QAbstractItemView* shown_file_view(QFileDialog& dialog) {
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && (view->objectName() == QLatin1String("listView") ||
                                  view->objectName() == QLatin1String("treeView"))) {
            return view;
        }
    }
    return nullptr;
}

// The row of the entry named name in the folder the view shows, or an invalid index.
QModelIndex entry_in_view(const QAbstractItemView& view, const QString& name) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        if (index.data().toString() == name) {
            return index;
        }
    }
    return {};
}

// Chooses path as a user does: opens its folder in the dialog, waits until the dialog has
// read the folder and lists the entry, clicks the entry, and presses the accept button.
void choose_in_dialog(QFileDialog& dialog, const QString& path) {
    wait_until_active(dialog);
    if (QTest::currentTestFailed()) {
        return;
    }
    auto* files = dialog.findChild<QFileSystemModel*>();
    QVERIFY(files != nullptr);
    const QFileInfo chosen(path);
    const QString folder = chosen.absolutePath();
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.contains(QVariantList{folder}), 30000);

    QAbstractItemView* view = shown_file_view(dialog);
    QVERIFY(view != nullptr);
    QModelIndex entry;
    QTRY_VERIFY((entry = entry_in_view(*view, chosen.fileName())).isValid());
    view->scrollTo(entry);
    QTRY_VERIFY(view->visualRect(entry).isValid() &&
                view->indexAt(view->visualRect(entry).center()) == entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());

    // The dialog puts the clicked entry's name into its file name field.
    auto* name_field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name_field != nullptr);
    QCOMPARE(name_field->text(), chosen.fileName());
    press_accept(dialog);
}

// Cancels the dialog as a user does: its Cancel button, or Esc.
void cancel_dialog(QFileDialog& dialog, bool with_escape) {
    wait_until_active(dialog);
    if (QTest::currentTestFailed()) {
        return;
    }
    if (with_escape) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return;
    }
    QAbstractButton* cancel = dialog_button(dialog, QDialogButtonBox::RejectRole);
    QVERIFY(cancel != nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
}

QRect cell_of(const QWidget& widget, int horizontal, int vertical) {
    return widget.geometry().adjusted(-horizontal, -vertical, horizontal, vertical);
}

bool chinese_locale() {
    return QLocale::system().language() == QLocale::Chinese;
}

} // namespace

class window_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        root_ = std::make_unique<packing_window>();
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        widgets_ = find_widgets(*root_);
        EXE_PACKER_REQUIRE_WIDGETS(widgets_);
    }

    void cleanup() { root_.reset(); }

    void starts_with_title_size_texts_and_empty_fields() {
        QCOMPARE(root_->windowTitle(), QStringLiteral("Python 转 EXE 打包器"));
        // 530 x 220, or larger where the grid needs more room.
        const QSize grid = root_->layout()->sizeHint();
        const layout::extent first = layout::first_window_size(
            {layout::window_width, layout::window_height}, {grid.width(), grid.height()});
        QCOMPARE(root_->size(), QSize(first.width, first.height));
        QVERIFY(root_->width() >= layout::window_width);
        QVERIFY(root_->height() >= layout::window_height);
        const QStringList labels{QStringLiteral("选择 .py 文件："),
                                 QStringLiteral("选择图标文件："),
                                 QStringLiteral("选择导出目录：")};
        for (std::size_t row = 0; row < 3; ++row) {
            QCOMPARE(widgets_.labels[row]->text(), labels[static_cast<qsizetype>(row)]);
            QCOMPARE(widgets_.entries[row]->text(), QString());
            QCOMPARE(widgets_.browse[row]->text(), QStringLiteral("浏览"));
            QCOMPARE(widgets_.labels[row]->parentWidget(), root_.get());
        }
        QCOMPARE(widgets_.start->text(), QStringLiteral("开始打包"));
        // At rest the status line is there, and empty.
        QLabel* status = find_status_line(*root_);
        QVERIFY(status != nullptr);
        QCOMPARE(status->text(), QString());
        QCOMPARE(root_->findChildren<QLabel*>().size(), 4);
        QCOMPARE(root_->findChildren<QPushButton*>().size(), 4);
    }

    void places_each_widget_in_its_padded_cell() {
        const auto& [entries, browse, labels, start] = widgets_;
        // Column 0: the widest label starts 10 from the left edge, and every label ends 10
        // before the entries begin (right-aligned).
        int widest_label = 0;
        for (QLabel* label : labels) {
            widest_label = std::max(widest_label, label->width());
            QCOMPARE(label->geometry().right() + 1 + layout::label_padding.horizontal,
                     entries[0]->x());
            QCOMPARE(label->size(), label->sizeHint());
        }
        QCOMPARE(entries[0]->x() - 2 * layout::label_padding.horizontal, widest_label);

        // Column 1 is as wide as the entries; the start button is centred under them.
        for (QLineEdit* entry : entries) {
            QCOMPARE(entry->x(), entries[0]->x());
            QCOMPARE(entry->width(), entries[0]->width());
        }
        QVERIFY(std::abs(start->geometry().center().x() - entries[0]->geometry().center().x()) <=
                1);

        // Column 2: the buttons sit 10 after the entries.
        for (QPushButton* button : browse) {
            QCOMPARE(button->x(),
                     entries[0]->geometry().right() + 1 + layout::browse_padding.horizontal);
            QCOMPARE(button->size(), button->sizeHint());
        }

        // Rows: each as tall as its tallest padded widget, stacked from the top edge, every
        // widget centred in its row; the first row's tallest widget starts 10 from the top.
        int row_top = 0;
        for (std::size_t row = 0; row < 3; ++row) {
            const QRect label = cell_of(*labels[row], 0, layout::label_padding.vertical);
            const QRect entry = cell_of(*entries[row], 0, layout::entry_padding.vertical);
            const QRect button = cell_of(*browse[row], 0, layout::browse_padding.vertical);
            const int height = std::max({label.height(), entry.height(), button.height()});
            for (const QRect& cell : {label, entry, button}) {
                QVERIFY(cell.top() >= row_top);
                QVERIFY(std::abs((cell.top() - row_top) - (row_top + height - 1 - cell.bottom())) <=
                        1);
            }
            row_top += height;
        }
        QCOMPARE(start->y() - layout::start_padding.vertical, row_top);

        // The status line: under the start button's padding, as wide as the entries and in
        // their column, one line of its font high, with its own room below it.
        const QLabel* status = find_status_line(*root_);
        QVERIFY(status != nullptr);
        row_top += start->height() + 2 * layout::start_padding.vertical;
        QCOMPARE(status->y() - layout::status_padding.vertical, row_top);
        QCOMPARE(status->x(), entries[0]->x());
        QCOMPARE(status->width(), entries[0]->width());
        QVERIFY(status->height() >= status->fontMetrics().height());
        const int grid_height = status->geometry().bottom() + 1 + layout::status_padding.vertical +
                                layout::status_padding.extra_bottom;
        QCOMPARE(root_->layout()->sizeHint().height(), grid_height);
        QVERIFY(root_->height() >= grid_height);
    }

    // What a screen reader is told is the label's text itself: no name of its own, which would
    // silence the announcement of each change. It is no stop on the Tab key's way.
    void status_line_is_read_as_its_text_and_takes_no_focus() {
        QLabel* status = find_status_line(*root_);
        QVERIFY(status != nullptr);
        QCOMPARE(status->accessibleName(), QString());
        QCOMPARE(status->focusPolicy(), Qt::NoFocus);
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QVERIFY(!status->wordWrap());
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(status);
        QVERIFY(line != nullptr);
        QCOMPARE(line->role(), QAccessible::StaticText);
        QVERIFY(!line->state().focusable);
    }

    void entries_are_fifty_average_characters_wide() {
        // A plain line edit of the same font is 17 'x' wide; ours holds 50 average characters
        // inside the same frame and margins, the average being that of the Latin letters.
        QLineEdit plain;
        plain.setFont(widgets_.entries[0]->font());
        const QFontMetrics metrics(widgets_.entries[0]->font());
        const int text_area = widgets_.entries[0]->width() - plain.sizeHint().width() +
                              metrics.horizontalAdvance(QLatin1Char('x')) * 17;
        const int average = layout::average_character_width(metrics.horizontalAdvance(
            QString::fromLatin1(layout::average_width_sample.data(),
                                static_cast<qsizetype>(layout::average_width_sample.size()))));
        QCOMPARE(text_area, average * 50);
    }

    void every_widget_lies_inside_the_window_at_its_first_size() {
        const QRect window = root_->rect();
        for (QWidget* child : root_->findChildren<QWidget*>()) {
            QVERIFY2(window.contains(child->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                                    .arg(child->objectName().isEmpty()
                                             ? QString::fromLatin1(child->metaObject()->className())
                                             : child->objectName())
                                    .arg(child->x())
                                    .arg(child->y())
                                    .arg(child->width())
                                    .arg(child->height())
                                    .arg(window.width())
                                    .arg(window.height())));
        }
        // The buttons on the right edge, the start button at the bottom, the status line and its
        // bar (hidden at rest): inside, all of them.
        QCOMPARE(root_->findChildren<QWidget*>().size(), 3 + 3 + 3 + 1 + 1 + 1);
    }

    // Wider: the fields take all of the extra width, the browse buttons move along with their
    // right edges, the start button stays centred under the fields; labels and buttons keep
    // their size. Taller: every row stays at the top.
    void a_wider_window_widens_the_fields_and_a_taller_one_moves_nothing() {
        struct geometry {
            QList<QRect> labels;
            QList<QRect> entries;
            QList<QRect> browse;
            QRect start;
        };
        const auto measure = [this] {
            geometry now;
            for (std::size_t row = 0; row < 3; ++row) {
                now.labels.append(widgets_.labels[row]->geometry());
                now.entries.append(widgets_.entries[row]->geometry());
                now.browse.append(widgets_.browse[row]->geometry());
            }
            now.start = widgets_.start->geometry();
            return now;
        };
        const geometry before = measure();
        const QSize first = root_->size();
        constexpr int wider = 300;
        constexpr int taller = 200;
        root_->resize(first.width() + wider, first.height() + taller);
        QTRY_COMPARE(root_->size(), QSize(first.width() + wider, first.height() + taller));
        QTRY_COMPARE(widgets_.entries[0]->width(), before.entries[0].width() + wider);
        const geometry after = measure();
        for (qsizetype row = 0; row < 3; ++row) {
            QCOMPARE(after.labels[row], before.labels[row]);
            QCOMPARE(after.entries[row], before.entries[row].adjusted(0, 0, wider, 0));
            QCOMPARE(after.browse[row], before.browse[row].translated(wider, 0));
        }
        QCOMPARE(after.start.size(), before.start.size());
        QCOMPARE(after.start.y(), before.start.y());
        QVERIFY(std::abs(after.start.center().x() - after.entries[0].center().x()) <= 1);
        // The rightmost widgets end where the window does, less their padding.
        QCOMPARE(after.browse[0].right() + 1 + layout::browse_padding.horizontal, root_->width());
    }

    // The window publishes its grid's size as its minimum, which window managers keep to, and
    // keeps to it itself: nothing can be cut off.
    void cannot_be_made_smaller_than_its_grid() {
        const QSize grid = root_->layout()->sizeHint();
        QCOMPARE(root_->minimumSize(), grid);
        QVERIFY(root_->windowHandle() != nullptr);
        QCOMPARE(root_->windowHandle()->minimumSize(), grid);
        root_->resize(100, 50);
        QTRY_COMPARE(root_->size(), grid);
        const QRect window = root_->rect();
        for (QWidget* child : root_->findChildren<QWidget*>()) {
            QVERIFY2(window.contains(child->geometry()), qPrintable(child->objectName()));
        }
    }

    // Return and keypad Enter press the focused button, as Space does; in a field they do
    // nothing. The press shows at once (the button goes down) and clicks from the event loop.
    void enter_presses_the_focused_button_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enter_presses_the_focused_button() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto pressed = static_cast<Qt::Key>(key);
        const auto with = static_cast<Qt::KeyboardModifiers>(modifiers);
        root_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root_.get()));

        // In a field: no button goes down, nothing opens, the text stays.
        for (QLineEdit* entry : widgets_.entries) {
            entry->setFocus();
            entry->setText(QStringLiteral("a.py"));
            QTest::keyClick(entry, pressed, with);
            QCOMPARE(entry->text(), QStringLiteral("a.py"));
            QCOMPARE(QApplication::focusWidget(), entry);
            QVERIFY(!widgets_.start->isDown());
            for (QPushButton* browse : widgets_.browse) {
                QVERIFY(!browse->isDown());
            }
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            entry->clear();
        }

        // On the start button: the empty fields' warning, the same box as a click gives.
        widgets_.start->setFocus();
        bool went_down = false;
        const auto boxes = boxes_shown_by([&] {
            QSignalSpy clicked(widgets_.start, &QPushButton::clicked);
            QTest::keyClick(widgets_.start, pressed, with);
            went_down = widgets_.start->isDown();
            QTRY_COMPARE(clicked.count(), 1);
        });
        QVERIFY(went_down);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("请选择一个 .py 文件。"));

        // On a browse button: its picker.
        widgets_.browse[2]->setFocus();
        bool picker_opened = false;
        const bool answered = answer_file_dialog(
            [&] {
                QSignalSpy clicked(widgets_.browse[2], &QPushButton::clicked);
                QTest::keyClick(widgets_.browse[2], pressed, with);
                QTRY_COMPARE(clicked.count(), 1);
            },
            [&](QFileDialog& dialog) {
                picker_opened = dialog.fileMode() == QFileDialog::Directory;
                cancel_dialog(dialog, true);
            });
        QVERIFY(answered);
        QVERIFY(picker_opened);
    }

    // The icon set compiled into the program, every size of it, as the window's own icon.
    void the_window_shows_the_programs_icon() {
        const QIcon icon = root_->windowIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
            // The very pixels of the file the release ships.
            const QImage shipped(
                QStringLiteral(EXE_PACKER_ICON_DIR "/exe-packer-%1.png").arg(size));
            QVERIFY(!shipped.isNull());
            // Both premultiplied, as a pixmap holds them.
            QCOMPARE(icon.pixmap(QSize(size, size))
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        QVERIFY(root_->windowHandle() != nullptr);
        QCOMPARE(root_->windowHandle()->icon().availableSizes(), sizes);
    }

    void tab_moves_through_the_widgets_in_creation_order() {
        const QList<QWidget*> expected{
            widgets_.entries[0], widgets_.browse[0], widgets_.entries[1], widgets_.browse[1],
            widgets_.entries[2], widgets_.browse[2], widgets_.start};
        QList<QWidget*> chain;
        QWidget* next = widgets_.entries[0];
        do {
            if (next->focusPolicy() & Qt::TabFocus) {
                chain.append(next);
            }
            next = next->nextInFocusChain();
        } while (next != widgets_.entries[0]);
        QCOMPARE(chain, expected);

        // And the Tab key follows it.
        root_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root_.get()));
        widgets_.entries[0]->setFocus();
        QList<QWidget*> visited{QApplication::focusWidget()};
        for (qsizetype step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        QCOMPARE(visited, expected);
    }

    void each_label_names_its_entry() {
        for (std::size_t row = 0; row < 3; ++row) {
            QCOMPARE(widgets_.labels[row]->buddy(), widgets_.entries[row]);
            // What a screen reader is told the field is called.
            QAccessibleInterface* entry =
                QAccessible::queryAccessibleInterface(widgets_.entries[row]);
            QVERIFY(entry != nullptr);
            QCOMPARE(entry->text(QAccessible::Name), widgets_.labels[row]->text());
        }
    }

    void typed_text_is_kept_as_typed() {
        type_text(widgets_.entries[0], QStringLiteral("  脚本 a.py  "));
        QCOMPARE(widgets_.entries[0]->text(), QStringLiteral("  脚本 a.py  "));
    }

    void file_pickers_offer_one_filter_and_store_the_chosen_file_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file_name");
        QTest::newRow("script") << 0 << QStringLiteral("Python 文件 (*.py *.pyw)")
                                << QStringLiteral("打包 脚本.py");
        // The windowed scripts that a build without a console is for.
        QTest::newRow("windowed script")
            << 0 << QStringLiteral("Python 文件 (*.py *.pyw)") << QStringLiteral("窗口 脚本.pyw");
        QTest::newRow("icon") << 1
                              << QStringLiteral("图标文件 (*.ico *.png *.jpg *.jpeg *.bmp *.gif)")
                              << QStringLiteral("图标 one.ico");
    }

    void file_pickers_offer_one_filter_and_store_the_chosen_file() {
        QFETCH(int, row);
        QFETCH(QString, filter);
        QFETCH(QString, file_name);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString chosen = folder.filePath(file_name);
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QLineEdit* entry = widgets_.entries[static_cast<std::size_t>(row)];
        entry->setText(QStringLiteral("typed by hand"));
        QStringList filters;
        QFileDialog::FileMode mode{};
        const bool answered = answer_file_dialog(
            [&] {
                QTest::mouseClick(widgets_.browse[static_cast<std::size_t>(row)], Qt::LeftButton);
            },
            [&](QFileDialog& dialog) {
                filters = dialog.nameFilters();
                mode = dialog.fileMode();
                QCOMPARE(dialog.parentWidget(), root_.get());
                choose_in_dialog(dialog, chosen);
            });
        QVERIFY(answered);
        QCOMPARE(filters, QStringList{filter});
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QCOMPARE(entry->text(), chosen);
    }

    void cancelling_any_picker_keeps_its_field_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("with_escape");
        QTest::addColumn<QString>("held");
        QTest::newRow("script, Cancel button") << 0 << false << QStringLiteral("/held/脚本.py");
        QTest::newRow("icon, Cancel button") << 1 << false << QStringLiteral("  typed.ico ");
        QTest::newRow("output, Cancel button") << 2 << false << QStringLiteral("/held/导出");
        QTest::newRow("script, Esc") << 0 << true << QStringLiteral("a.py");
        QTest::newRow("output, Esc") << 2 << true << QStringLiteral("out");
        QTest::newRow("empty field stays empty") << 1 << false << QString();
    }

    void cancelling_any_picker_keeps_its_field() {
        QFETCH(int, row);
        QFETCH(bool, with_escape);
        QFETCH(QString, held);
        const auto at = static_cast<std::size_t>(row);
        widgets_.entries[at]->setText(held);
        bool closed = false;
        const bool answered =
            answer_file_dialog([&] { QTest::mouseClick(widgets_.browse[at], Qt::LeftButton); },
                               [&](QFileDialog& dialog) {
                                   cancel_dialog(dialog, with_escape);
                                   closed = !dialog.isVisible();
                               });
        QVERIFY(answered);
        QVERIFY(closed);
        QCOMPARE(widgets_.entries[at]->text(), held);
    }

    void directory_picker_stores_the_chosen_directory() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("导出 dir")));
        const QString chosen = folder.filePath(QStringLiteral("导出 dir"));
        QFileDialog::FileMode mode{};
        widgets_.entries[2]->setText(QStringLiteral("typed by hand"));
        const bool answered =
            answer_file_dialog([&] { QTest::mouseClick(widgets_.browse[2], Qt::LeftButton); },
                               [&](QFileDialog& dialog) {
                                   mode = dialog.fileMode();
                                   choose_in_dialog(dialog, chosen);
                               });
        QVERIFY(answered);
        QCOMPARE(mode, QFileDialog::Directory);
        QCOMPARE(widgets_.entries[2]->text(), chosen);
    }

    void picker_does_not_start_from_the_fields_path() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        widgets_.entries[0]->setText(folder.filePath(QStringLiteral("typed.py")));
        QString opened_in;
        QVERIFY(answer_file_dialog([&] { QTest::mouseClick(widgets_.browse[0], Qt::LeftButton); },
                                   [&](QFileDialog& dialog) {
                                       opened_in = dialog.directory().absolutePath();
                                       dialog.reject();
                                   }));
        QVERIFY(!opened_in.isEmpty());
        QVERIFY2(opened_in != QDir(folder.path()).absolutePath(), qPrintable(opened_in));
    }

    void pickers_speak_the_users_language_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("accept");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("name_label");
        const bool chinese = chinese_locale();
        QTest::newRow("script") << 0
                                << (chinese ? QStringLiteral("打开(&O)") : QStringLiteral("&Open"))
                                << (chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"))
                                << (chinese ? QStringLiteral("文件名称(&N)：")
                                            : QStringLiteral("File &name:"));
        QTest::newRow("directory")
            << 2 << (chinese ? QStringLiteral("选择(&C)") : QStringLiteral("&Choose"))
            << (chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"))
            << (chinese ? QStringLiteral("目录：") : QStringLiteral("Directory:"));
    }

    void pickers_speak_the_users_language() {
        QFETCH(int, row);
        QFETCH(QString, accept);
        QFETCH(QString, cancel);
        QFETCH(QString, name_label);
        QString accept_text;
        QString cancel_text;
        QString label_text;
        QVERIFY(answer_file_dialog(
            [&] {
                QTest::mouseClick(widgets_.browse[static_cast<std::size_t>(row)], Qt::LeftButton);
            },
            [&](QFileDialog& dialog) {
                wait_until_active(dialog);
                if (auto* button = dialog_button(dialog, QDialogButtonBox::AcceptRole)) {
                    accept_text = button->text();
                }
                if (auto* button = dialog_button(dialog, QDialogButtonBox::RejectRole)) {
                    cancel_text = button->text();
                }
                if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))) {
                    label_text = label->text();
                }
                cancel_dialog(dialog, false);
            }));
        QCOMPARE(accept_text, accept);
        QCOMPARE(cancel_text, cancel);
        QCOMPARE(label_text, name_label);
    }

private:
    std::unique_ptr<main_window> root_;
    window_widgets widgets_;
};

int main(int argc, char** argv) {
    // The tests drive Qt's own file dialog, whatever platform theme the machine has.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // No translation loaded here: the window loads Qt's where the pickers need it.
    QApplication app(argc, argv);
    window_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
