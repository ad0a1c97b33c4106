// The status line's row within the room a front end has: the tool's line gives way first,
// then the step's name; the clock and the step's number stay.
#include "packaging/status_fit.h"
#include "packaging/status_text.h"
#include "packaging/text_decoding.h"
#include "packaging/texts.h"
#include "packaging/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

using std::chrono::seconds;

// A stand-in for a font: ASCII one unit wide, any other character two, as CJK text is drawn.
int units(std::string_view text) {
    int width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        width += byte < 0x80 ? 1 : (is_continuation_byte(c) ? 0 : 2);
    }
    return width;
}

struct fit_case {
    int step;
    std::string_view latest;
    int room;
    std::string_view shown;
};

TEST(fitted_status_text, shortens_the_line_first_then_the_steps_name) {
    // "正在打包… 1:05  " is 17 units wide, "第 1/4 步" 9, " 分析依赖" 9, "…" 2.
    constexpr std::string_view analysis = "4100 INFO: checking Analysis"; // 28
    const std::vector<fit_case> cases{
        {1, analysis, 100, "正在打包… 1:05  第 1/4 步 分析依赖  4100 INFO: checking Analysis"},
        {1, analysis, 65, "正在打包… 1:05  第 1/4 步 分析依赖  4100 INFO: checking Analysis"},
        {1, analysis, 64, "正在打包… 1:05  第 1/4 步 分析依赖  4100 INFO: checking Analy…"},
        {1, analysis, 40, "正在打包… 1:05  第 1/4 步 分析依赖  4…"},
        {1, analysis, 39, "正在打包… 1:05  第 1/4 步 分析依赖"},
        {1, analysis, 35, "正在打包… 1:05  第 1/4 步 分析依赖"},
        {1, analysis, 34, "正在打包… 1:05  第 1/4 步 分析…"},
        {1, analysis, 32, "正在打包… 1:05  第 1/4 步 分…"},
        {1, analysis, 30, "正在打包… 1:05  第 1/4 步"},
        {4, "打包完成", 10, "正在打包… 1:05  第 4/4 步"},
        {3, "", 60, "正在打包… 1:05  第 3/4 步 打包文件  "},
        {2, "", 36, "正在打包… 1:05  第 2/4 步 收集模块"},
        // A line of wide characters is cut between characters, never inside one.
        {1, "正在分析模块", 41, "正在打包… 1:05  第 1/4 步 分析依赖  正…"},
        {1, "正在分析模块", 40, "正在打包… 1:05  第 1/4 步 分析依赖"},
        // Before the first step: the clock and the line, as before there were steps.
        {0, "57 INFO: PyInstaller: 6.22.3", 100, "正在打包… 1:05  57 INFO: PyInstaller: 6.22.3"},
        {0, "57 INFO: PyInstaller: 6.22.3", 25, "正在打包… 1:05  57 INF…"},
        {0, "57 INFO: PyInstaller: 6.22.3", 19, "正在打包… 1:05  "},
        {0, "", 17, "正在打包… 1:05  "},
    };
    for (const fit_case& c : cases) {
        EXPECT_EQ(fitted_status_text(seconds(65), c.step, c.latest, c.room, units), c.shown)
            << c.step << " " << c.latest << " in " << c.room;
    }
}

TEST(fitted_status_text, fits_every_room_and_gives_way_in_order) {
    const std::string latest = "20982 INFO: Analyzing Z:\\tmp\\打包 测试\\窗口.py";
    for (int step = 0; step <= 4; ++step) {
        const std::string clock = status_text(seconds(3725), {});
        const std::string whole = status_text(seconds(3725), step, latest);
        const std::string least = step == 0 ? clock : clock + step_text(step, false);
        for (int room = units(whole) + 5; room >= units(least); --room) {
            const std::string row = fitted_status_text(seconds(3725), step, latest, room, units);
            SCOPED_TRACE(row);
            if (room >= units(whole)) {
                EXPECT_EQ(row, whole);
            }
            EXPECT_LE(units(row), room);
            EXPECT_TRUE(is_valid_utf8(row));
            EXPECT_TRUE(row.starts_with(least));
            // The step's name gives way only once the line has gone.
            if (step > 0 && !row.starts_with(clock + step_text(step))) {
                EXPECT_EQ(row.find("20982"), std::string::npos);
            }
        }
    }
}

} // namespace
} // namespace exe_packer
