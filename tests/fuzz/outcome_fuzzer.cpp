// The box at the end of a run, for any way the run can end: success exactly when the tool
// exited by itself with status 0, otherwise the error box whose message is the failure text,
// a line feed and the tool's report as clean text: nothing in it that acts rather than shows.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/outcome.h"
#include "packaging/tool_end.h"
#include "shown_text_check.h"
#include "utf8_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

using exe_packer::box;
using exe_packer::box_kind;
using exe_packer::run_result;

namespace {

// The texts as the user reads them, not taken from the program's own.
namespace text {
constexpr std::string_view error_title = "错误";
constexpr std::string_view success_title = "成功";
constexpr std::string_view success_message = "打包成功！";
constexpr std::string_view failure_message = "打包失败！";
constexpr std::string_view unexpected_error_message = "发生错误：";
constexpr std::string_view unknown_failure = "未知错误";
constexpr std::string_view ignored_icon_note =
    "提示：打包工具在此系统上不使用图标，生成的程序没有图标。";
} // namespace text

// What a box shows as it is: valid UTF-8, LF line ends, nothing that acts rather than shows.
bool is_clean_text(std::string_view message) {
    return exe_packer::fuzzing::is_valid_utf8(message) &&
           message.find('\r') == std::string_view::npos &&
           !exe_packer::fuzzing::has_acting_character(message);
}

void check_error_box(const box& shown, std::string_view lead) {
    FUZZ_CHECK(shown.kind == box_kind::error);
    FUZZ_CHECK(shown.title == text::error_title);
    FUZZ_CHECK(shown.message.starts_with(std::string(lead) + "\n"));
    FUZZ_CHECK(is_clean_text(shown.message));
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    // One byte for how the tool ended, four for its status, the rest is its standard error.
    if (size < 5) {
        return 0;
    }
    run_result result;
    result.exited_normally = (data[0] & 1U) != 0;
    std::memcpy(&result.exit_status, data + 1, sizeof(result.exit_status));
    result.standard_error.assign(exe_packer::fuzzing::as_bytes(data + 5, size - 5));

    const box shown = exe_packer::judge_outcome(result);
    // Taking the run over, the message made in the report's own buffer, gives the same box.
    run_result taken = result;
    FUZZ_CHECK(exe_packer::judge_outcome(std::move(taken), {}) == shown);
    if (result.exited_normally && result.exit_status == 0) {
        FUZZ_CHECK(shown.kind == box_kind::information);
        FUZZ_CHECK(shown.title == text::success_title);
        // Or with the one line on the icon the tool said it ignored.
        FUZZ_CHECK(shown.message == text::success_message ||
                   shown.message == std::string(text::success_message) + "\n" +
                                        std::string(text::ignored_icon_note));
    } else {
        check_error_box(shown, text::failure_message);
        std::string_view report =
            std::string_view(shown.message).substr(text::failure_message.size() + 1);
        // A tool that did not end by itself: one line on how it ended comes first.
        if (!result.exited_normally) {
            const std::string how = exe_packer::abnormal_end_line(result.exit_status);
            FUZZ_CHECK(report.starts_with(how + "\n"));
            FUZZ_CHECK(how.find('\n') == std::string::npos);
            report.remove_prefix(how.size() + 1);
        }
        // Nothing of a report that was clean already is lost.
        if (is_clean_text(result.standard_error)) {
            FUZZ_CHECK(report == result.standard_error);
        }
    }

    const box unexpected = exe_packer::unexpected_error_box(result.standard_error);
    check_error_box(unexpected, text::unexpected_error_message);
    const std::string_view description =
        std::string_view(unexpected.message).substr(text::unexpected_error_message.size() + 1);
    if (result.standard_error.empty()) {
        FUZZ_CHECK(description == text::unknown_failure);
    } else if (is_clean_text(result.standard_error)) {
        FUZZ_CHECK(description == result.standard_error);
    }
    return 0;
}
