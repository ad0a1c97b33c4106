// Two hundred packing runs of every outcome in one life of the window: afterwards the program
// holds no more open files than before and hardly more memory.
#include "stand_in.h"
#include "window_finder.h"

#include <QDir>
#include <QTest>
#include <QThreadPool>
#include <array>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

using exe_packer::qt::testing::field_texts;
using exe_packer::qt::testing::stand_in;
using exe_packer::qt::testing::tool_place;
using exe_packer::qt::testing::window_under_test;

namespace {

struct soak_case {
    tool_place where;
    const char* crash;
    const char* exit_status;
    const char* kind;
};

constexpr std::array<soak_case, 5> cases{{
    {tool_place::stand_in, "", "0", "information"},
    {tool_place::stand_in, "", "1", "error"},
    {tool_place::stand_in, "segv", "0", "error"},
    {tool_place::stand_in, "kill", "0", "error"},
    {tool_place::missing, "", "0", "error"},
}};

// Both counts are multiples of the five cases, 4 and 40 full rounds, so each measurement follows
// the same last case, the missing tool.
constexpr int warm_up_runs = 20;
constexpr int soak_runs = 200;
constexpr long most_growth_bytes = 1024L * 1024;

// Qt's own pool threads, which it starts to convert a large image as it paints, come and go
// with the machine's load, each with a descriptor of its own: they are let go first, so that
// only what the runs left open counts.
qsizetype open_descriptors() {
    QThreadPool::globalInstance()->waitForDone();
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        .size();
}

// Resident memory, once the allocator has handed back what it holds free.
long resident_bytes() {
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    // statm counts in pages, and its second field is the resident part: 5000 pages of 4096 bytes
    // give 20480000.
    return resident * ::sysconf(_SC_PAGESIZE);
}

} // namespace

class soak_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void many_runs_leave_no_trace();

private:
    // Returns a bool because QVERIFY leaves its function with a plain return, which only a void
    // function allows; the caller does the verifying.
    bool run_once(stand_in& tool, window_under_test& window, const soak_case& which);
};

bool soak_test::run_once(stand_in& tool, window_under_test& window, const soak_case& which) {
    if (!tool.place(which.where)) {
        return false;
    }
    tool.set("STAND_IN_CRASH", which.crash);
    tool.set("STAND_IN_EXIT", which.exit_status);
    const auto boxes = window.press_start();
    return boxes.size() == 1 && boxes.front().kind == QLatin1String(which.kind);
}

void soak_test::many_runs_leave_no_trace() {
    stand_in tool;
    QVERIFY(tool.valid());
    QVERIFY(tool.write_standard_error("ERROR: a line of the report\n", 20));

    window_under_test window;
    QVERIFY(window.ready());
    const field_texts typed{QStringLiteral("app.py"), {}, QStringLiteral("out")};
    window.type_fields(typed);

    for (int run = 0; run < warm_up_runs; ++run) {
        QVERIFY2(run_once(tool, window, cases[run % cases.size()]), "warm-up run");
    }
    const qsizetype descriptors_before = open_descriptors();
    const long resident_before = resident_bytes();

    for (int run = 0; run < soak_runs; ++run) {
        // Run 7 takes case 7 % 5 = 2, the segv row.
        QVERIFY2(run_once(tool, window, cases[run % cases.size()]),
                 qPrintable(QStringLiteral("run %1 showed the wrong box").arg(run)));
    }

    const qsizetype descriptors_after = open_descriptors();
    const long resident_after = resident_bytes();
    // Logged ahead of the checks, so the figures appear even when one fails.
    qInfo("open descriptors %lld -> %lld, resident %ld KiB -> %ld KiB",
          static_cast<long long>(descriptors_before), static_cast<long long>(descriptors_after),
          resident_before / 1024, resident_after / 1024);
    QCOMPARE(descriptors_after, descriptors_before);
    // Shrinking gives a negative difference and passes; growth of exactly 1 MiB fails.
    QVERIFY2(resident_after - resident_before < most_growth_bytes,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB")
                            .arg((resident_after - resident_before) / 1024)));
    QCOMPARE(window.fields(), typed);
}

QTEST_MAIN(soak_test)
#include "soak_test.moc"
