// Every text the program shows, in UTF-8. Front ends convert at their boundary and add nothing.
#pragma once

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

inline constexpr std::string_view error_title = "错误";
inline constexpr std::string_view failure_message = "打包失败！";
inline constexpr std::string_view unexpected_error_message = "发生错误：";

// The start of the status line while the tool runs, before the time it has run.
inline constexpr std::string_view packing_status = "正在打包…";

// Shown after unexpected_error_message when a failure carries no description of its own.
inline constexpr std::string_view unknown_failure = "未知错误";

} // namespace exe_packer::text
