// The status line of a run: 正在打包…, the time since the press, the tool's latest line.
#include "packaging/status_text.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace exe_packer {
namespace {

using std::chrono::seconds;

TEST(elapsed_time_text, counts_minutes_then_hours) {
    const std::vector<std::pair<seconds, std::string>> cases{
        {seconds(0), "0:00"},           {seconds(9), "0:09"},       {seconds(59), "0:59"},
        {seconds(60), "1:00"},          {seconds(61), "1:01"},      {seconds(599), "9:59"},
        {seconds(600), "10:00"},        {seconds(3599), "59:59"},   {seconds(3600), "1:00:00"},
        {seconds(3661), "1:01:01"},     {seconds(7199), "1:59:59"}, {seconds(36000), "10:00:00"},
        {seconds(360000), "100:00:00"}, {seconds(-5), "0:00"},
    };
    for (const auto& [elapsed, shown] : cases) {
        EXPECT_EQ(elapsed_time_text(elapsed), shown) << elapsed.count() << " s";
    }
}

TEST(status_text, is_the_clock_then_the_tools_line) {
    EXPECT_EQ(status_text(seconds(65), "4100 INFO: Building EXE"),
              "正在打包… 1:05  4100 INFO: Building EXE");
    EXPECT_EQ(status_text(seconds(3725), "打包"), "正在打包… 1:02:05  打包");
    EXPECT_EQ(status_text(seconds(0), ""), "正在打包… 0:00  ");
    // A front end elides the tool's line alone and appends it to the clock's part.
    for (const seconds elapsed : {seconds(7), seconds(4000)}) {
        EXPECT_EQ(status_text(elapsed, "line"), status_text(elapsed, {}) + "line");
    }
}

TEST(status_text, shows_the_step_between_the_clock_and_the_tools_line) {
    const std::vector<std::tuple<int, std::string, std::string>> steps{
        {1, "第 1/4 步", " 分析依赖"},
        {2, "第 2/4 步", " 收集模块"},
        {3, "第 3/4 步", " 打包文件"},
        {4, "第 4/4 步", " 生成程序"},
    };
    for (const auto& [step, number, name] : steps) {
        const std::string shown = number + name;
        EXPECT_EQ(step_text(step), shown);
        EXPECT_EQ(step_text(step, false), number);
        EXPECT_EQ(status_text(seconds(65), step, "4711 INFO: checking PYZ"),
                  "正在打包… 1:05  " + shown + "  4711 INFO: checking PYZ");
    }
    // Before the first step, as before there were steps.
    EXPECT_EQ(status_text(seconds(65), 0, "57 INFO: PyInstaller"),
              status_text(seconds(65), "57 INFO: PyInstaller"));
}

} // namespace
} // namespace exe_packer
