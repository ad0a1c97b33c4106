// What follows a good run through the real window: the box's 打开所在文件夹 asks the file
// manager on the session bus to show the new program (a stand-in FileManager1 on the test's own
// bus records the call), falls back to QDesktopServices when no one answers, and shows the error
// box when neither can; and the warning instead of the success box when the tool's warnings
// file says the script imports at its top level a module that is not there.
#include "stand_in.h"
#include "window_finder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

using namespace exe_packer::qt::testing;

namespace {

const QString service = QStringLiteral("org.freedesktop.FileManager1");

// One call the stand-in file manager received.
struct file_manager_call {
    QString method;
    QStringList uris;
    QString startup_id;
};

// org.freedesktop.FileManager1 as a file manager offers it, on a connection of its own, so
// that the window's calls travel through the bus as they would to another program.
class file_manager_stand_in final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit file_manager_stand_in(bool fails)
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("file_manager_stand_in"))),
          fails_(fails) {
        registered_ = bus_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                          QDBusConnection::ExportAllSlots) &&
                      bus_.registerService(service);
    }
    ~file_manager_stand_in() override {
        bus_.unregisterService(service);
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("file_manager_stand_in"));
    }
    file_manager_stand_in(const file_manager_stand_in&) = delete;
    file_manager_stand_in& operator=(const file_manager_stand_in&) = delete;
    file_manager_stand_in(file_manager_stand_in&&) = delete;
    file_manager_stand_in& operator=(file_manager_stand_in&&) = delete;

    [[nodiscard]] bool registered() const { return registered_; }
    std::vector<file_manager_call> calls;

public Q_SLOTS:
    // NOLINTNEXTLINE(readability-identifier-naming): the interface's own method names
    void ShowItems(const QStringList& uris, const QString& startup_id) {
        answer(QStringLiteral("ShowItems"), uris, startup_id);
    }
    // NOLINTNEXTLINE(readability-identifier-naming)
    void ShowFolders(const QStringList& uris, const QString& startup_id) {
        answer(QStringLiteral("ShowFolders"), uris, startup_id);
    }

private:
    void answer(const QString& method, const QStringList& uris, const QString& startup_id) {
        calls.push_back({method, uris, startup_id});
        if (fails_) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("无法显示该位置"));
        }
    }

    QDBusConnection bus_;
    bool fails_;
    bool registered_ = false;
};

// What QDesktopServices was asked to open, where the test takes the place of the desktop.
class url_catcher final : public QObject {
    Q_OBJECT

public:
    url_catcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~url_catcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    url_catcher(const url_catcher&) = delete;
    url_catcher& operator=(const url_catcher&) = delete;
    url_catcher(url_catcher&&) = delete;
    url_catcher& operator=(url_catcher&&) = delete;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

QString encoded(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

class open_result_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "the suite runs on a session bus of its own (dbus-run-session)");
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service));
    }

    void init() {
        tool_.emplace();
        QVERIFY(tool_->valid());
        QVERIFY(tool_->place(tool_place::stand_in));
        // Spaces and Chinese in every name: the script, the output folder, the program.
        script_ = tool_->file(QStringLiteral("打包 脚本.py"));
        output_dir_ = tool_->file(QStringLiteral("导出 目录"));
        program_ = output_dir_ + QStringLiteral("/打包 脚本");
        QVERIFY(QDir().mkpath(output_dir_));
        QFile script(script_);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("print('hi')\n");
        script.close();
        window_.emplace();
        QVERIFY(window_->ready());
        window_->type_fields({script_, QString(), output_dir_});
    }

    void cleanup() {
        window_.reset();
        tool_.reset();
    }

    // 打开所在文件夹 shows the new program selected in its folder; without the program there,
    // the output folder itself. The box closes, and the file manager gets an empty startup id.
    void open_folder_asks_the_file_manager_data() {
        QTest::addColumn<bool>("program_made");
        QTest::newRow("the program is there") << true;
        QTest::newRow("no program") << false;
    }

    void open_folder_asks_the_file_manager() {
        QFETCH(bool, program_made);
        if (program_made) {
            QFile program(program_);
            QVERIFY(program.open(QIODevice::WriteOnly));
        }
        const file_manager_stand_in file_manager(false);
        QVERIFY(file_manager.registered());
        bool closed = false;
        const auto boxes = window_->press_start([&](QWidget& box, const shown_box&) {
            QPushButton* open = open_folder_button(box);
            QVERIFY(open != nullptr);
            QTest::mouseClick(open, Qt::LeftButton);
            closed = !box.isVisible();
        });
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("information"));
        QCOMPARE(boxes[0].title, QStringLiteral("成功"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QCOMPARE(boxes[0].buttons.size(), 2);
        QCOMPARE(boxes[0].buttons[1], QStringLiteral("打开所在文件夹"));
        QVERIFY(closed);
        // Waited for with any box read and closed: an error box would otherwise hold the wait.
        const auto late =
            boxes_shown_by([&] { QTRY_COMPARE(file_manager.calls.size(), std::size_t{1}); });
        QVERIFY(late.empty());
        const file_manager_call& call = file_manager.calls[0];
        QCOMPARE(call.method,
                 program_made ? QStringLiteral("ShowItems") : QStringLiteral("ShowFolders"));
        QCOMPARE(call.uris, QStringList{encoded(program_made ? program_ : output_dir_)});
        QCOMPARE(call.startup_id, QString());
    }

    // Enter and Esc give 确定: no call. A later run's call, which the bus delivers after any
    // earlier one, is the only one that arrives.
    void enter_and_esc_leave_the_file_manager_alone_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void enter_and_esc_leave_the_file_manager_alone() {
        QFETCH(int, key);
        const file_manager_stand_in file_manager(false);
        QVERIFY(file_manager.registered());
        const auto first = window_->press_start([&](QWidget& box, const shown_box&) {
            QTRY_VERIFY(box.focusWidget() != nullptr);
            QTest::keyClick(box.focusWidget(), static_cast<Qt::Key>(key));
        });
        QCOMPARE(first.size(), std::size_t{1});

        QFile program(program_);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        window_->press_start([&](QWidget& box, const shown_box&) {
            QTest::mouseClick(open_folder_button(box), Qt::LeftButton);
        });
        const auto late = boxes_shown_by([&] { QTRY_VERIFY(!file_manager.calls.empty()); });
        QVERIFY(late.empty());
        QCOMPARE(file_manager.calls.size(), std::size_t{1});
        QCOMPARE(file_manager.calls[0].method, QStringLiteral("ShowItems"));
    }

    // No one on the bus answers for FileManager1: the folder through QDesktopServices.
    void without_a_file_manager_the_desktop_opens_the_folder() {
        QFile program(program_);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        const url_catcher desktop;
        window_->press_start([&](QWidget& box, const shown_box&) {
            QTest::mouseClick(open_folder_button(box), Qt::LeftButton);
        });
        const auto late = boxes_shown_by([&] { QTRY_COMPARE(desktop.opened.size(), 1); });
        QCOMPARE(late.size(), std::size_t{0});
        QCOMPARE(desktop.opened[0], QUrl::fromLocalFile(output_dir_));
    }

    // The desktop cannot open the folder (no handler, nothing to launch on the search path),
    // and the file manager refuses: the error box with the bus's words; or there is no file
    // manager on the bus at all: the error box says so in plain words and names the folder (the
    // one that holds the new program when it is there) for the user to open another way.
    void a_folder_that_cannot_be_opened_gives_the_error_box_data() {
        QTest::addColumn<bool>("file_manager_refuses"); // false: no file manager on the bus
        QTest::addColumn<bool>("program_made");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("names_the_folder");
        QTest::newRow("the file manager refuses")
            << true << false << QStringLiteral("发生错误：\n无法显示该位置") << false;
        const QString none = QStringLiteral("发生错误：\n没有找到能打开文件夹的文件管理器：");
        QTest::newRow("no file manager, the program is there") << false << true << none << true;
        QTest::newRow("no file manager, no program") << false << false << none << true;
    }

    void a_folder_that_cannot_be_opened_gives_the_error_box() {
        QFETCH(bool, file_manager_refuses);
        QFETCH(bool, program_made);
        QFETCH(QString, words);
        QFETCH(bool, names_the_folder);
        if (program_made) {
            QFile program(program_);
            QVERIFY(program.open(QIODevice::WriteOnly));
        }
        std::optional<file_manager_stand_in> file_manager;
        if (file_manager_refuses) {
            file_manager.emplace(true);
            QVERIFY(file_manager->registered());
        } else {
            QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service));
        }
        qputenv("PATH", QFile::encodeName(stand_in::directory()));
        // The error box, when it comes before the press is over, has no such button.
        auto boxes = window_->press_start([&](QWidget& box, const shown_box&) {
            if (QPushButton* open = open_folder_button(box)) {
                QTest::mouseClick(open, Qt::LeftButton);
            }
        });
        // The error is known only once the file manager has answered, after the box closed.
        if (boxes.size() == 1) {
            bool shown = false;
            const auto late = boxes_shown_by([&] { QTRY_VERIFY(shown); },
                                             [&](QWidget&, const shown_box&) { shown = true; });
            boxes.insert(boxes.end(), late.begin(), late.end());
        }
        QCOMPARE(boxes.size(), std::size_t{2});
        if (file_manager) {
            QCOMPARE(file_manager->calls.size(), std::size_t{1});
        }
        QCOMPARE(boxes[1].kind, QStringLiteral("error"));
        QCOMPARE(boxes[1].title, QStringLiteral("错误"));
        QCOMPARE(boxes[1].text, names_the_folder ? words + output_dir_ : words);
        QCOMPARE(boxes[1].buttons.size(), 1);
        QCOMPARE(boxes[1].parent, &window_->root());
    }

    // The stand-in writes a warnings file as the real tool does and names it on its standard
    // error: a module the script imports at its top level is missing, so the program would
    // fail at its start.
    void missing_top_level_imports_give_the_warning_data() {
        QTest::addColumn<QStringList>("top_level");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QStringList{QStringLiteral("no_such_module_xyz")}
                             << QStringLiteral("打包成功，但生成的程序启动时会出错：\n找不到 打包 "
                                               "脚本.py 导入的模块：no_such_module_xyz");
        QStringList twelve;
        for (int index = 1; index <= 12; ++index) {
            twelve.append(QStringLiteral("m%1").arg(index));
        }
        QTest::newRow("twelve: ten named, then the count")
            << twelve
            << QStringLiteral("打包成功，但生成的程序启动时会出错：\n找不到 打包 脚本.py "
                              "导入的模块：m1、m2、m3、m4、m5、m6、m7、m8、m9、m10 等 12 个");
        QTest::newRow("none at the top level") << QStringList{} << QStringLiteral("打包成功！");
    }

    void missing_top_level_imports_give_the_warning() {
        QFETCH(QStringList, top_level);
        QFETCH(QString, expected);
        QByteArray warnings = "\nThis file lists modules PyInstaller was not able to find.\n\n"
                              "missing module named pwd - imported by posixpath (delayed)\n";
        const QByteArray importer = script_.toUtf8();
        warnings += "missing module named optional_one - imported by " + importer + " (optional)\n";
        for (const QString& name : top_level) {
            warnings += "missing module named " + name.toUtf8() + " - imported by " + importer +
                        " (top-level)\n";
        }
        QFile template_file(tool_->file(QStringLiteral("warnings template")));
        QVERIFY(template_file.open(QIODevice::WriteOnly));
        template_file.write(warnings);
        template_file.close();
        tool_->set("STAND_IN_WARNINGS", QFile::encodeName(template_file.fileName()));
        const QString written = tool_->file(QStringLiteral("build/warn-打包 脚本.txt"));
        QVERIFY(QDir().mkpath(tool_->file(QStringLiteral("build"))));
        tool_->set("STAND_IN_WARNINGS_TO", QFile::encodeName(written));

        const auto boxes = window_->press_start();
        QVERIFY(QFile::exists(written));
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind,
                 top_level.isEmpty() ? QStringLiteral("information") : QStringLiteral("warning"));
        QCOMPARE(boxes[0].title,
                 top_level.isEmpty() ? QStringLiteral("成功") : QStringLiteral("警告"));
        QCOMPARE(boxes[0].text, expected);
        QCOMPARE(boxes[0].buttons.size(), 2);
        QCOMPARE(boxes[0].buttons[1], QStringLiteral("打开所在文件夹"));
    }

private:
    std::optional<stand_in> tool_;
    std::optional<window_under_test> window_;
    QString script_;
    QString output_dir_;
    QString program_;
};

QTEST_MAIN(open_result_test)
#include "open_result_test.moc"
