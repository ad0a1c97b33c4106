// The line a failure box carries for a tool that did not end by itself: which Windows exit
// codes count as such an end, and how a signal and a status are worded.
#include "packaging/outcome.h"
#include "packaging/tool_end.h"

#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#ifdef _WIN32
#include "status_words.h"
#endif

namespace exe_packer {
namespace {

TEST(abnormal_exit_code, is_an_error_status_of_the_system) {
    struct code_case {
        std::uint32_t code;
        bool abnormal;
    };
    for (const auto& [code, abnormal] : {
             code_case{0xC0000005U, true}, // access violation
             code_case{0xC00000FDU, true}, // stack overflow
             code_case{0xC0000409U, true}, // stack buffer overrun (fail fast)
             code_case{0xC000013AU, true}, // ended by Ctrl+C
             code_case{0xE06D7363U, true}, // a C++ exception that nothing caught
             code_case{0U, false}, code_case{1U, false}, code_case{3U, false}, // abort()
             code_case{0xFFFFFFFFU, false},                                    // exit(-1)
             code_case{0xE0000001U, false}, // a customer's code of error severity
             code_case{0x80000003U, false}, // a breakpoint: warning severity
             code_case{0x40010005U, false}, // informational
         }) {
        SCOPED_TRACE(code);
        EXPECT_EQ(is_abnormal_exit_code(code), abnormal);
    }
}

TEST(signal_end_line, names_the_signal_when_it_has_a_name) {
    EXPECT_EQ(signal_end_line(9, "SIGKILL"), "打包工具被信号 9（SIGKILL）终止。");
    EXPECT_EQ(signal_end_line(11, "SIGSEGV"), "打包工具被信号 11（SIGSEGV）终止。");
    EXPECT_EQ(signal_end_line(40, ""), "打包工具被信号 40 终止。");
}

TEST(status_end_line, gives_the_status_in_hex_and_the_words_on_one_line) {
    struct status_case {
        std::uint32_t status;
        std::string_view description;
        std::string_view line;
    };
    for (const auto& [status, description, line] : {
             status_case{0xC0000005U, "", "打包工具异常终止（0xC0000005）。"},
             status_case{0xC00000FDU, " \r\n", "打包工具异常终止（0xC00000FD）。"},
             // Inserts that nobody fills in, as ntdll's texts have them.
             status_case{0xC0000005U,
                         "The instruction at 0x%p referenced memory at 0x%p. The memory could "
                         "not be %s.\r\n",
                         "打包工具异常终止（0xC0000005：The instruction at 0x… referenced memory "
                         "at 0x…. The memory could not be ….）。"},
             status_case{0xC0000005U, "“0x%08lx”指令引用了“0x%08lx”内存。该内存不能为“%s”。\r\n",
                         "打包工具异常终止（0xC0000005：“0x…”指令引用了“0x…”内存。该内存不能"
                         "为“…”。）。"},
             status_case{0xC0000142U, "%1 failed: %2!s!, 100%% sure",
                         "打包工具异常终止（0xC0000142：… failed: …, 100% sure）。"},
             // Several lines become one.
             status_case{0xC0000409U, "first line.\r\nsecond line.\r\n\r\n",
                         "打包工具异常终止（0xC0000409：first line. second line.）。"},
             // A lone percent sign stays.
             status_case{0xC0000001U, "50% done", "打包工具异常终止（0xC0000001：50% done）。"},
         }) {
        SCOPED_TRACE(description);
        EXPECT_EQ(status_end_line(status, description), line);
    }
}

#ifdef _WIN32
// The status with the system's words where it has them: in ntdll's message table, which Wine's
// ntdll lacks.
TEST(abnormal_end_line, gives_the_status_and_the_systems_words) {
    const std::string line = abnormal_end_line(static_cast<int>(0xC0000005U));
    if (testing::system_words_statuses()) {
        EXPECT_TRUE(line.starts_with("打包工具异常终止（0xC0000005：")) << line;
        EXPECT_TRUE(line.ends_with("）。")) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('%'), std::string::npos) << line;
    } else {
        EXPECT_EQ(line, "打包工具异常终止（0xC0000005）。");
    }
}
#else
TEST(abnormal_end_line, names_the_signal_as_the_system_does) {
    EXPECT_EQ(abnormal_end_line(SIGKILL), "打包工具被信号 9（SIGKILL）终止。");
    EXPECT_EQ(abnormal_end_line(SIGSEGV), "打包工具被信号 11（SIGSEGV）终止。");
    EXPECT_EQ(abnormal_end_line(SIGABRT), "打包工具被信号 6（SIGABRT）终止。");
    EXPECT_EQ(abnormal_end_line(SIGTERM), "打包工具被信号 15（SIGTERM）终止。");
    const int realtime = SIGRTMIN + 3;
    EXPECT_EQ(abnormal_end_line(realtime),
              "打包工具被信号 " + std::to_string(realtime) + " 终止。");
}
#endif

// The failure box of a tool that did not end by itself: the line between 打包失败！ and the
// report, even when the report is empty; a killed tool whose status reads 0 is no success.
TEST(abnormal_end, is_told_between_the_heading_and_the_report) {
#ifdef _WIN32
    const int status = static_cast<int>(0xC0000005U);
#else
    const int status = SIGKILL;
#endif
    const std::string line = abnormal_end_line(status);
    EXPECT_EQ(judge_outcome({false, status, "partial\r\n"}),
              (box{box_kind::error, "错误", "打包失败！\n" + line + "\npartial\n", box_buttons::ok,
                   box_text::tool_report}));
    EXPECT_EQ(judge_outcome({false, status, ""}).message, "打包失败！\n" + line + "\n");
    EXPECT_EQ(judge_outcome({false, 0, "x"}).kind, box_kind::error);
    // A tool that exited by itself, however it exited, gets no such line.
    EXPECT_EQ(judge_outcome({true, status, "x"}).message, "打包失败！\nx");
}

} // namespace
} // namespace exe_packer
