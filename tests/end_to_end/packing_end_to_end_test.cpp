// Packs a script with the real packaging tool the way a user does: the paths typed into the
// window's fields, the start button pressed, the box read and dismissed. Then the program that
// came out is run, and what it did is checked.
#include "text_history.h"
#include "window_finder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using exe_packer::qt::testing::shown_box;
using exe_packer::qt::testing::text_history;
using exe_packer::qt::testing::window_under_test;

namespace {

// The rows of the window's fields.
constexpr int py_file_row = 0;
constexpr int icon_file_row = 1;
constexpr int output_dir_row = 2;

} // namespace

class packing_end_to_end_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void packs_a_script_into_a_program_that_runs();
    void reports_the_tools_error_for_a_missing_script();
    void warns_of_a_module_the_script_imports_and_that_is_missing();
    void a_repack_warns_again_until_the_module_is_there();
    void finds_the_script_in_a_folder_named_like_a_list_of_importers();
    void names_the_icon_the_tool_ignored();

private:
    QLineEdit& entry(int row);
    void type_into(int row, const QString& text);
    // The one box of a press of the start button, read and dismissed.
    std::optional<shown_box> box_of_a_press();

    QTemporaryDir root_dir_;
    QString base_dir_;
    QString work_dir_;
    std::unique_ptr<window_under_test> window_;
};

void packing_end_to_end_test::initTestCase() {
    QVERIFY(root_dir_.isValid());
    // Spaces and Chinese characters in every directory the tool is handed.
    base_dir_ = root_dir_.filePath(QStringLiteral("打包 测试"));
    QVERIFY(QDir().mkpath(base_dir_ + QStringLiteral("/脚本 目录")));

    // The tool writes its work files into the working directory it inherits.
    work_dir_ = base_dir_ + QStringLiteral("/工作 目录");
    QVERIFY(QDir().mkpath(work_dir_));
    QVERIFY(QDir::setCurrent(work_dir_));

    const QByteArray tool_dir = QFile::encodeName(QStringLiteral(EXE_PACKER_TOOL_DIR));
    QVERIFY(QFileInfo(QStringLiteral(EXE_PACKER_TOOL_DIR "/pyinstaller")).isExecutable());
    qputenv("PATH", tool_dir + ':' + qgetenv("PATH"));
}

void packing_end_to_end_test::init() {
    window_ = std::make_unique<window_under_test>();
    QVERIFY(window_->ready());
}

void packing_end_to_end_test::cleanup() {
    window_.reset();
}

QLineEdit& packing_end_to_end_test::entry(int row) {
    return *window_->widgets().entries.at(static_cast<std::size_t>(row));
}

// Types text as a user does: Latin letters as key presses, Chinese through the input method,
// which hands the field each finished character.
void packing_end_to_end_test::type_into(int row, const QString& text) {
    QLineEdit& field = entry(row);
    field.setFocus();
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(&field, character.toLatin1());
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString(character));
            QApplication::sendEvent(&field, &composed);
        }
    }
    QCOMPARE(field.text(), text);
}

void packing_end_to_end_test::packs_a_script_into_a_program_that_runs() {
    const QString py_file = base_dir_ + QStringLiteral("/脚本 目录/hello 世界.py");
    const QString output_dir = base_dir_ + QStringLiteral("/输出 目录");
    const QString written_file = base_dir_ + QStringLiteral("/写出 的 文件.txt");
    {
        QFile script(py_file);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("import sys\n"
                     "\n"
                     "with open(sys.argv[1], \"w\", encoding=\"utf-8\") as out:\n"
                     "    out.write(\"你好，世界 from \" + sys.argv[2] + \"\\n\")\n");
    }

    type_into(py_file_row, py_file);
    type_into(output_dir_row, output_dir);

    // Every box the run showed, each dismissed with its OK button: the press returns only once
    // the tool has exited and the last box is gone. The status line's texts until the box.
    QLabel* status_line = exe_packer::qt::testing::find_status_line(window_->root());
    QVERIFY(status_line != nullptr);
    std::optional<text_history> history;
    history.emplace(*status_line);
    QStringList status_before_box;
    const std::vector<shown_box> boxes = window_->press_start(
        [&](QWidget&, const shown_box&) { status_before_box = history->texts(); });
    history.reset();
    QCOMPARE(boxes.size(), 1U);
    // The tool's last step was on the line before the box, however short it was.
    const QString last_step = QStringLiteral("第 4/4 步 生成程序");
    QVERIFY2(std::any_of(status_before_box.begin(), status_before_box.end(),
                         [&last_step](const QString& text) { return text.contains(last_step); }),
             qPrintable(status_before_box.join(QLatin1Char('\n'))));
    QCOMPARE(status_before_box.back(), QString());
    const shown_box& box = boxes.front();
    QCOMPARE(box.kind, QStringLiteral("information"));
    QCOMPARE(box.title, QStringLiteral("成功"));
    QCOMPARE(box.text, QStringLiteral("打包成功！"));

    QCOMPARE(entry(py_file_row).text(), py_file);
    QCOMPARE(entry(icon_file_row).text(), QString());
    QCOMPARE(entry(output_dir_row).text(), output_dir);

    // The tool ran in the working directory the window inherited, and names the program after
    // the script.
    QVERIFY(QFileInfo::exists(work_dir_ + QStringLiteral("/hello 世界.spec")));
    const QString program = output_dir + QStringLiteral("/hello 世界");
    QVERIFY2(QFileInfo(program).isFile() && QFileInfo(program).isExecutable(),
             qPrintable(program + " is not an executable file"));

    QProcess packed;
    packed.start(program, {written_file, QStringLiteral("打包 之后")});
    QVERIFY2(packed.waitForFinished(120'000), qPrintable(packed.errorString()));
    QCOMPARE(packed.exitStatus(), QProcess::NormalExit);
    QCOMPARE(packed.exitCode(), 0);

    QFile written(written_file);
    QVERIFY2(written.open(QIODevice::ReadOnly), "the packed program wrote no file");
    QCOMPARE(QString::fromUtf8(written.readAll()), QStringLiteral("你好，世界 from 打包 之后\n"));
}

void packing_end_to_end_test::reports_the_tools_error_for_a_missing_script() {
    const QString py_file = base_dir_ + QStringLiteral("/不存在 的 目录/缺少 的 脚本.py");
    const QString output_dir = base_dir_ + QStringLiteral("/另一个 输出 目录");

    type_into(py_file_row, py_file);
    type_into(output_dir_row, output_dir);

    const std::vector<shown_box> boxes = window_->press_start();
    QCOMPARE(boxes.size(), 1U);
    const shown_box& box = boxes.front();
    QCOMPARE(box.kind, QStringLiteral("error"));
    QCOMPARE(box.title, QStringLiteral("错误"));
    QVERIFY2(box.text.startsWith(QStringLiteral("打包失败！\n")), qPrintable(box.text));
    // The tool's own words, with the path as it was typed, decoded intact.
    QVERIFY2(box.text.contains(QStringLiteral("Script file '%1' does not exist").arg(py_file)),
             qPrintable(box.text));
    QVERIFY2(!box.text.contains(QLatin1Char('\r')), qPrintable(box.text));

    QCOMPARE(entry(py_file_row).text(), py_file);
    QCOMPARE(entry(output_dir_row).text(), output_dir);
    QVERIFY(QDir(output_dir).isEmpty());
}

// The tool exits 0 for a script that imports a module that does not exist; its warnings file
// says so, and the window warns that the program will fail at its start. Only the script's own
// top-level import counts: not the one in a try block, nor the one inside a function.
void packing_end_to_end_test::warns_of_a_module_the_script_imports_and_that_is_missing() {
    const QString py_file = base_dir_ + QStringLiteral("/脚本 目录/坏 的 (1).py");
    const QString output_dir = base_dir_ + QStringLiteral("/警告 输出 目录");
    {
        QFile script(py_file);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("import os\n"
                     "import no_such_module_xyz\n"
                     "try:\n"
                     "    import optional_missing_module\n"
                     "except ImportError:\n"
                     "    pass\n"
                     "def later():\n"
                     "    import delayed_missing_module\n");
    }

    type_into(py_file_row, py_file);
    type_into(output_dir_row, output_dir);

    const std::vector<shown_box> boxes = window_->press_start();
    QCOMPARE(boxes.size(), 1U);
    const shown_box& box = boxes.front();
    QCOMPARE(box.kind, QStringLiteral("warning"));
    QCOMPARE(box.title, QStringLiteral("警告"));
    QCOMPARE(box.text, QStringLiteral("打包成功，但生成的程序启动时会出错：\n"
                                      "找不到 坏 的 (1).py 导入的模块：no_such_module_xyz"));
    QCOMPARE(box.buttons.size(), 2);
    QCOMPARE(box.buttons[1], QStringLiteral("打开所在文件夹"));
    // The program is there, and fails as the box said.
    QProcess packed;
    packed.start(output_dir + QStringLiteral("/坏 的 (1)"), {});
    QVERIFY2(packed.waitForFinished(120'000), qPrintable(packed.errorString()));
    QVERIFY(packed.exitStatus() != QProcess::NormalExit || packed.exitCode() != 0);
}

std::optional<shown_box> packing_end_to_end_test::box_of_a_press() {
    const std::vector<shown_box> boxes = window_->press_start();
    if (boxes.size() != 1) {
        return std::nullopt;
    }
    return boxes.front();
}

namespace {

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tool keeps its analysis of an unchanged script in build/<name>/ and reuses it: a repack
// warns again, and once the module is there (beside the script, where the tool looks first) the
// same press gives a program that runs.
void packing_end_to_end_test::a_repack_warns_again_until_the_module_is_there() {
    const QString script_dir = base_dir_ + QStringLiteral("/重复 打包");
    QVERIFY(QDir().mkpath(script_dir));
    const QString py_file = script_dir + QStringLiteral("/重复 的.py");
    const QString output_dir = base_dir_ + QStringLiteral("/重复 输出");
    const QString written_file = base_dir_ + QStringLiteral("/重复 写出.txt");
    QVERIFY(write_file(py_file, "import sys\n"
                                "import helper_module_xyz\n"
                                "\n"
                                "helper_module_xyz.write(sys.argv[1])\n"));
    type_into(py_file_row, py_file);
    type_into(output_dir_row, output_dir);
    const QString warning = QStringLiteral("打包成功，但生成的程序启动时会出错：\n"
                                           "找不到 重复 的.py 导入的模块：helper_module_xyz");

    const auto first = box_of_a_press();
    QVERIFY(first);
    QCOMPARE(first->text, warning);
    const auto unchanged = box_of_a_press();
    QVERIFY(unchanged);
    QCOMPARE(unchanged->kind, QStringLiteral("warning"));
    QCOMPARE(unchanged->text, warning);

    QVERIFY(write_file(script_dir + QStringLiteral("/helper_module_xyz.py"),
                       "def write(path):\n"
                       "    with open(path, \"w\", encoding=\"utf-8\") as out:\n"
                       "        out.write(\"模块 已 找到\\n\")\n"));
    const auto installed = box_of_a_press();
    QVERIFY(installed);
    QCOMPARE(installed->kind, QStringLiteral("information"));
    QCOMPARE(installed->text, QStringLiteral("打包成功！"));

    QProcess packed;
    packed.start(output_dir + QStringLiteral("/重复 的"), {written_file});
    QVERIFY2(packed.waitForFinished(120'000), qPrintable(packed.errorString()));
    QCOMPARE(packed.exitStatus(), QProcess::NormalExit);
    QCOMPARE(packed.exitCode(), 0);
    QFile written(written_file);
    QVERIFY2(written.open(QIODevice::ReadOnly), "the packed program wrote no file");
    QCOMPARE(QString::fromUtf8(written.readAll()), QStringLiteral("模块 已 找到\n"));
}

// The tool lists the script among the importers as its path is, "), " and all.
void packing_end_to_end_test::finds_the_script_in_a_folder_named_like_a_list_of_importers() {
    const QString script_dir = base_dir_ + QStringLiteral("/报告 (最终), v2");
    QVERIFY(QDir().mkpath(script_dir));
    const QString py_file = script_dir + QStringLiteral("/s.py");
    QVERIFY(write_file(py_file, "import no_such_module_xyz\n"));
    type_into(py_file_row, py_file);
    type_into(output_dir_row, base_dir_ + QStringLiteral("/报告 输出"));

    const auto box = box_of_a_press();
    QVERIFY(box);
    QCOMPARE(box->kind, QStringLiteral("warning"));
    QCOMPARE(box->text, QStringLiteral("打包成功，但生成的程序启动时会出错：\n"
                                       "找不到 s.py 导入的模块：no_such_module_xyz"));
}

// On Linux the tool builds the program without the icon it was given, and says so.
void packing_end_to_end_test::names_the_icon_the_tool_ignored() {
    const QString py_file = base_dir_ + QStringLiteral("/脚本 目录/带 图标.py");
    QVERIFY(write_file(py_file, "print('hi')\n"));
    type_into(py_file_row, py_file);
    type_into(icon_file_row, QStringLiteral(EXE_PACKER_ICON_FILE));
    type_into(output_dir_row, base_dir_ + QStringLiteral("/图标 输出"));

    const auto box = box_of_a_press();
    QVERIFY(box);
    QCOMPARE(box->kind, QStringLiteral("information"));
    QCOMPARE(box->text, QStringLiteral("打包成功！\n"
                                       "提示：打包工具在此系统上不使用图标，生成的程序没有图标。"));
}

QTEST_MAIN(packing_end_to_end_test)
#include "packing_end_to_end_test.moc"
