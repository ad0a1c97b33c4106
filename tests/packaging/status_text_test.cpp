// The status line of a run: 正在打包…, the time since the press, the tool's latest line.
#include "packaging/status_text.h"

#include <gtest/gtest.h>
#include <string>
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

} // namespace
} // namespace exe_packer
