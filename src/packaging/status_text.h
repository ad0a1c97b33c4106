// The status line of a run: how long the tool has run and the line it wrote last.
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

} // namespace exe_packer
