// The box after a good run, through the real window and the stand-in tool: a repack whose tool
// reused its earlier analysis (it names no warnings file and keeps the analysis's own in
// build/<name>/ of its working directory) is run once more with --clean when that analysis
// finds the script's imports missing, and the second run decides; a close during that run ends
// it as it ends the first. The tool's line that it ignored the icon is named in the box.
#include "packaging/start_packing.h"
#include "packing_window_host.h"
#include "stand_in.h"
#include "window/status_line.h"
#include "window_finder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <optional>
#include <vector>

using namespace exe_packer::qt::testing;

namespace {

const QString warning_heading = QStringLiteral("打包成功，但生成的程序启动时会出错：\n");
const QString icon_note =
    QStringLiteral("\n提示：打包工具在此系统上不使用图标，生成的程序没有图标。");
const QByteArray ignored_icon_line =
    "5568 WARNING: Ignoring icon; supported only on Windows and macOS!\n";

} // namespace

class outcome_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        tool_.emplace();
        QVERIFY(tool_->valid());
        QVERIFY(tool_->place(tool_place::stand_in));
        tool_->record_arguments();
        // The tool keeps its analysis in the working directory it inherits.
        work_dir_ = tool_->file(QStringLiteral("工作 目录"));
        QVERIFY(QDir().mkpath(work_dir_));
        saved_dir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work_dir_));
        // A folder whose name holds "), ", as the tool writes it in its list of importers.
        script_ = tool_->file(QStringLiteral("报告 (最终), v2/打包 脚本.py"));
        output_dir_ = tool_->file(QStringLiteral("导出 目录"));
        QVERIFY(QDir().mkpath(output_dir_));
        QVERIFY(QDir().mkpath(tool_->file(QStringLiteral("报告 (最终), v2"))));
        QVERIFY(write(script_, "import no_such_module_xyz\n"));
        window_.emplace();
        QVERIFY(window_->ready());
        window_->type_fields({script_, QStringLiteral("图标.ico"), output_dir_});
    }

    void cleanup() {
        window_.reset();
        QDir::setCurrent(saved_dir_);
        tool_.reset();
    }

    // The tool reused its analysis: the kept one decides whether to redo it, the fresh one
    // what the box says.
    void a_repack_is_judged_by_a_fresh_analysis_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<bool>("redone");
        QTest::addColumn<QString>("expected");
        const QString missing = QStringLiteral("no_such_module_xyz");
        QTest::newRow("unchanged: still missing")
            << missing << missing << true
            << warning_heading +
                   QStringLiteral("找不到 打包 脚本.py 导入的模块：no_such_module_xyz");
        QTest::newRow("the module installed since")
            << missing << QString() << true << QStringLiteral("打包成功！");
        QTest::newRow("the kept analysis misses nothing")
            << QString() << missing << false << QStringLiteral("打包成功！");
    }

    void a_repack_is_judged_by_a_fresh_analysis() {
        QFETCH(QString, kept);
        QFETCH(QString, fresh);
        QFETCH(bool, redone);
        QFETCH(QString, expected);
        QVERIFY(keep_analyses(kept, fresh));

        const auto boxes = window_->press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, expected);
        QCOMPARE(boxes[0].buttons.size(), 2);
        // The record is the last run's: the analysis redone is the one change to the vector.
        QStringList cmd{QStringLiteral("pyinstaller"),
                        QStringLiteral("--onefile"),
                        QStringLiteral("--noconsole"),
                        QStringLiteral("--distpath"),
                        output_dir_,
                        script_,
                        QStringLiteral("--icon"),
                        QStringLiteral("图标.ico")};
        if (redone) {
            cmd.insert(5, QStringLiteral("--clean"));
        }
        QStringList recorded = tool_->recorded_arguments();
        QVERIFY(!recorded.isEmpty());
        recorded[0] = QFileInfo(recorded[0]).fileName();
        QCOMPARE(recorded, cmd);
    }

    // The tool built the program without its icon, and said so.
    void an_ignored_icon_is_named_data() {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success") << false << QStringLiteral("打包成功！") + icon_note;
        QTest::newRow("warning") << true
                                 << warning_heading +
                                        QStringLiteral(
                                            "找不到 打包 脚本.py 导入的模块：no_such_module_xyz") +
                                        icon_note;
    }

    void an_ignored_icon_is_named() {
        QFETCH(bool, missing);
        QFETCH(QString, expected);
        QVERIFY(tool_->write_standard_error("5370 INFO: Building EXE\n" + ignored_icon_line));
        if (missing) {
            QVERIFY(keep_analyses(QStringLiteral("no_such_module_xyz"),
                                  QStringLiteral("no_such_module_xyz")));
        }
        const auto boxes = window_->press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind,
                 missing ? QStringLiteral("warning") : QStringLiteral("information"));
        QCOMPARE(boxes[0].text, expected);
    }

    // Under the window: the run with the analysis redone shows the status line, and stopping
    // it, as a closing window does, ends the flow with no box.
    void closing_during_the_redone_run_shows_no_box() {
        // Named elsewhere than the kept one, so that only the redone run writes it.
        const QString fresh = tool_->file(QStringLiteral("fresh warn.txt"));
        QVERIFY(keep_analyses(QStringLiteral("m"), QStringLiteral("m"), fresh));
        tool_->set("STAND_IN_CLEAN_WAIT_FOR",
                   QFile::encodeName(tool_->file(QStringLiteral("never"))));
        QWidget root;
        exe_packer::qt::status_line status(&root, 200);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        exe_packer::qt::packing_window_host window(root, status);

        QString status_meanwhile;
        // The redone run writes it before it waits.
        const on_file_appearing redone(fresh, [&] {
            status_meanwhile = status.text();
            window.stop_run();
        });
        QVERIFY(redone.watching());

        const std::vector<shown_box> boxes = boxes_shown_by([&] {
            window.start_packing({script_.toStdString(), "", output_dir_.toStdString()});
        });

        QVERIFY(redone.acted());
        QVERIFY(boxes.empty());
        QVERIFY(tool_->recorded_arguments().contains(QStringLiteral("--clean")));
        QVERIFY2(status_meanwhile.startsWith(QStringLiteral("正在打包…")),
                 qPrintable(status_meanwhile));
        QVERIFY(status.text().isEmpty());
    }

private:
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // A warnings file whose entry for module names the script as its top-level importer; for
    // no module, another script's import only.
    [[nodiscard]] QByteArray warnings_naming(const QString& module) const {
        const QByteArray importer =
            module.isEmpty() ? tool_->file(QStringLiteral("其他.py")).toUtf8() : script_.toUtf8();
        return "\nThis file lists modules PyInstaller was not able to find.\n\n"
               "missing module named pwd - imported by posixpath (delayed)\n"
               "missing module named " +
               (module.isEmpty() ? QByteArray("other") : module.toUtf8()) + " - imported by " +
               importer + " (top-level)\n";
    }

    // The stand-in reuses an analysis that holds kept unless told to redo it; then it writes
    // fresh to fresh_file (by default where the tool keeps it) and names it.
    bool keep_analyses(const QString& kept, const QString& fresh, QString fresh_file = {}) {
        if (fresh_file.isEmpty()) {
            fresh_file = work_dir_ + QStringLiteral("/build/打包 脚本/warn-打包 脚本.txt");
        }
        const QString kept_template = tool_->file(QStringLiteral("kept warnings"));
        const QString fresh_template = tool_->file(QStringLiteral("fresh warnings"));
        if (!write(kept_template, warnings_naming(kept)) ||
            !write(fresh_template, warnings_naming(fresh))) {
            return false;
        }
        tool_->set("STAND_IN_KEPT_WARNINGS", QFile::encodeName(kept_template));
        tool_->set("STAND_IN_WARNINGS", QFile::encodeName(fresh_template));
        tool_->set("STAND_IN_WARNINGS_TO", QFile::encodeName(fresh_file));
        return true;
    }

    std::optional<stand_in> tool_;
    std::optional<window_under_test> window_;
    QString saved_dir_;
    QString work_dir_;
    QString script_;
    QString output_dir_;
};

QTEST_MAIN(outcome_test)
#include "outcome_test.moc"
