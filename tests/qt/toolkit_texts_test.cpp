// Qt's own texts in the real window: in the user's language wherever they appear (a box's
// standard button, a picker's button, a field's context menu, what a screen reader reads out for
// the buttons' actions), and not yet loaded while the window is at rest, which shows none of them.
// Each case starts as the program does, with no translation installed.
#include "window_finder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <optional>

using namespace exe_packer::qt::testing;

namespace {

bool chinese_locale() {
    return QLocale::system().language() == QLocale::Chinese;
}

// A text of Qt's, as it is translated now.
QString qt_text(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

// What the case does to the window, and the first Qt text that it then shows.
using qt_text_shown = std::function<std::optional<QString>(window_under_test& window)>;

std::optional<QString> box_button(window_under_test& window) {
    // Every field empty: the warning box.
    const std::vector<shown_box> boxes = window.press_start();
    if (boxes.size() != 1 || boxes.front().buttons.isEmpty()) {
        return std::nullopt;
    }
    return boxes.front().buttons.front();
}

std::optional<QString> picker_accept_button(window_under_test& window) {
    std::optional<QString> accept;
    modals_shown_by([&] { QTest::mouseClick(window.widgets().browse[0], Qt::LeftButton); },
                    [&](QWidget& modal) {
                        auto* dialog = qobject_cast<QFileDialog*>(&modal);
                        if (dialog == nullptr || accept.has_value()) {
                            return;
                        }
                        // Active, the dialog has had every event queued before it was shown.
                        auto* buttons = dialog->findChild<QDialogButtonBox*>();
                        if (QTest::qWaitForWindowActive(dialog) && buttons != nullptr) {
                            for (QAbstractButton* button : buttons->buttons()) {
                                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                                    accept = button->text();
                                }
                            }
                        }
                        dialog->reject();
                    });
    return accept;
}

std::optional<QString> context_menu(window_under_test& window) {
    QLineEdit& field = *window.widgets().entries[0];
    const QPoint inside = field.rect().center();
    QContextMenuEvent opened(QContextMenuEvent::Mouse, inside, field.mapToGlobal(inside));
    QApplication::sendEvent(&field, &opened);
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || menu->actions().isEmpty()) {
        return std::nullopt;
    }
    const QString first = menu->actions().front()->text();
    menu->close();
    return first;
}

std::optional<QString> press_action_description(window_under_test& window) {
    // As the platform's bridge says when a screen reader starts.
    QAccessible::setActive(true);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(window.widgets().start);
    QAccessibleActionInterface* actions = button != nullptr ? button->actionInterface() : nullptr;
    std::optional<QString> description;
    if (actions != nullptr) {
        description =
            actions->localizedActionDescription(QAccessibleActionInterface::pressAction());
    }
    QAccessible::setActive(false);
    return description;
}

} // namespace

Q_DECLARE_METATYPE(qt_text_shown)

class toolkit_texts_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Whatever translation an earlier case made the window install goes with its window.
        qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
        QCOMPARE(qt_text("QPlatformTheme", "OK"), QStringLiteral("OK"));
    }

    void nothing_of_qt_is_translated_while_the_window_is_at_rest() {
        if (!chinese_locale()) {
            QSKIP("Qt has no translation to load in this locale");
        }
        // The translation is there to be loaded...
        QTranslator available;
        QVERIFY(available.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCOMPARE(available.translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
        window_under_test window;
        QVERIFY(window.ready());
        // ...and the window, at rest, has not loaded it.
        QCOMPARE(qt_text("QPlatformTheme", "OK"), QStringLiteral("OK"));
        QCOMPARE(qt_text("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    }

    void qt_texts_speak_the_users_language_data() {
        QTest::addColumn<qt_text_shown>("shown");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("the box's standard button")
            << qt_text_shown(box_button) << QStringLiteral("确定") << QStringLiteral("OK");
        QTest::newRow("the script picker's accept button")
            << qt_text_shown(picker_accept_button) << QStringLiteral("打开(&O)")
            << QStringLiteral("&Open");
        // The menu's entries carry their shortcut after a tab.
        QTest::newRow("a field's context menu")
            << qt_text_shown(context_menu) << QStringLiteral("撤消(&U)") << QStringLiteral("&Undo");
        // What the platform's bridge reads out for the press.
        QTest::newRow("the start button's action, to a screen reader")
            << qt_text_shown(press_action_description) << QStringLiteral("触发操作")
            << QStringLiteral("Triggers the action");
    }

    void qt_texts_speak_the_users_language() {
        QFETCH(qt_text_shown, shown);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        window_under_test window;
        QVERIFY(window.ready());
        const std::optional<QString> text = shown(window);
        QVERIFY(text.has_value());
        QCOMPARE(text->section(QLatin1Char('\t'), 0, 0), chinese_locale() ? chinese : english);
    }
};

int main(int argc, char** argv) {
    // Qt's own file dialog, whatever platform theme the machine has.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    toolkit_texts_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "toolkit_texts_test.moc"
