// The status line of a run: how long the tool has run, the step it is in and the line it wrote
// last.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace exe_packer {

// "m:ss" below an hour, "h:mm:ss" from an hour on.
std::string elapsed_time_text(std::chrono::seconds elapsed);

// "正在打包… m:ss  " followed by latest. The clock's part does not depend on latest, so a front
// end that elides the tool's line to its room appends it to status_text(elapsed, {}).
std::string status_text(std::chrono::seconds elapsed, std::string_view latest);

// "第 N/4 步 分析依赖" for step 1 to 4 (build_progress::step()); without its name, "第 N/4 步".
std::string step_text(int step, bool with_name = true);

// The whole row: "正在打包… m:ss  ", then from step 1 on the step's text and two spaces, then
// latest; before the first step, status_text(elapsed, latest). fitted_status_text (status_fit.h)
// shortens it to a width.
std::string status_text(std::chrono::seconds elapsed, int step, std::string_view latest);

// The progress bar's name: "已完成 37%" for percent 37.
std::string progress_text(int percent);

} // namespace exe_packer
