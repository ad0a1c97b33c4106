// Every text the program shows, in UTF-8. Front ends convert at their boundary and add nothing.
#pragma once

#include <array>
#include <string_view>

namespace exe_packer::text {

inline constexpr std::string_view window_title = "Python 转 EXE 打包器";

inline constexpr std::string_view py_file_label = "选择 .py 文件：";
inline constexpr std::string_view icon_file_label = "选择图标文件：";
inline constexpr std::string_view output_dir_label = "选择导出目录：";
inline constexpr std::string_view browse_button = "浏览";
inline constexpr std::string_view start_button = "开始打包";

inline constexpr std::string_view python_filter_name = "Python 文件";
inline constexpr std::string_view icon_filter_name = "图标文件";

inline constexpr std::string_view warning_title = "警告";
inline constexpr std::string_view missing_py_file = "请选择一个 .py 文件。";
inline constexpr std::string_view missing_output_dir = "请选择导出目录。";

inline constexpr std::string_view success_title = "成功";
inline constexpr std::string_view success_message = "打包成功！";
inline constexpr std::string_view open_folder_button = "打开所在文件夹";

// An exit 0 whose program imports at its top level a module the tool could not find. The
// second line reads 找不到 <script file name> 导入的模块：<name>、<name> and, past the
// names shown, 等 <count of all> 个.
inline constexpr std::string_view missing_imports_heading = "打包成功，但生成的程序启动时会出错：";
inline constexpr std::string_view missing_imports_before_script = "找不到 ";
inline constexpr std::string_view missing_imports_after_script = " 导入的模块：";
inline constexpr std::string_view module_name_separator = "、";
inline constexpr std::string_view more_modules_before_count = " 等 ";
inline constexpr std::string_view more_modules_after_count = " 个";

// The last line of the success and the warning box when the tool built the program without the
// icon it was given, as it does where programs carry none.
inline constexpr std::string_view ignored_icon_note =
    "提示：打包工具在此系统上不使用图标，生成的程序没有图标。";

inline constexpr std::string_view error_title = "错误";
inline constexpr std::string_view failure_message = "打包失败！";
inline constexpr std::string_view unexpected_error_message = "发生错误：";

// The line after failure_message when the tool did not end by itself. Linux: 打包工具被信号 9
// （SIGKILL）终止。 (or 打包工具被信号 40 终止。 for a signal without a name); Windows:
// 打包工具异常终止（0xC0000005：<the system's description>）。 (or without the description).
inline constexpr std::string_view signal_end_before_number = "打包工具被信号 ";
inline constexpr std::string_view signal_end_before_name = "（";
inline constexpr std::string_view signal_end_after_name = "）";
inline constexpr std::string_view signal_end_without_name = " ";
inline constexpr std::string_view signal_end_after = "终止。";
inline constexpr std::string_view status_end_before_status = "打包工具异常终止（";
inline constexpr std::string_view status_end_before_description = "：";
inline constexpr std::string_view status_end_after = "）。";

// After unexpected_error_message when nothing on the system can open the new program's folder;
// the folder follows, as a path the user can open another way.
inline constexpr std::string_view no_file_manager = "没有找到能打开文件夹的文件管理器：";

// The start of the status line while the tool runs, before the time it has run.
inline constexpr std::string_view packing_status = "正在打包…";

// The step of a build in the status line, after the clock: 第 N/4 步 and the step's name.
inline constexpr std::string_view step_before_number = "第 ";
inline constexpr std::string_view step_before_count = "/";
inline constexpr std::string_view step_after_count = " 步";
inline constexpr std::array<std::string_view, 4> step_names{"分析依赖", "收集模块", "打包文件",
                                                            "生成程序"};

// The progress bar's name for a screen reader, before the part done in per cent ("已完成 37%").
inline constexpr std::string_view progress_done = "已完成 ";

// Ends a part of the status line that was shortened to fit.
inline constexpr std::string_view ellipsis = "…";

// Shown after unexpected_error_message when a failure carries no description of its own.
inline constexpr std::string_view unknown_failure = "未知错误";

// The line after the system's description when the tool is not on the search path.
inline constexpr std::string_view install_hint_windows =
    "请先安装 PyInstaller：在命令提示符中运行 pip install pyinstaller，并确认 pyinstaller.exe "
    "所在的文件夹在 PATH 中，然后重新启动本程序。";
inline constexpr std::string_view install_hint_linux =
    "请先安装 PyInstaller（例如运行 pipx install pyinstaller），并确认 pyinstaller 在 PATH "
    "中，然后重新启动本程序。";
#ifdef _WIN32
inline constexpr std::string_view install_hint = install_hint_windows;
#else
inline constexpr std::string_view install_hint = install_hint_linux;
#endif

} // namespace exe_packer::text
