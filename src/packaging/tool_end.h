// How a tool that did not end by itself ended, in the program's words: the line a failure box
// carries between its heading and the tool's report. One header; the build picks its
// platform's variant of abnormal_end_line (tool_end_posix.cpp: a signal; tool_end_windows.cpp:
// an exception's status).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exe_packer {

// Whether a Windows exit code is a status the system ended the process with rather than one
// the program chose: an NTSTATUS of error severity (both top bits set), as an unhandled
// exception leaves it (0xC0000005, 0xC00000FD, 0xC0000409 ...), and not a customer code (bit
// 29 clear), so that exit(-1) (0xFFFFFFFF) and other small negative statuses stay exits; and
// the status of a C++ exception that nothing caught (0xE06D7363). Warnings (0x80000003, a
// breakpoint) and plain statuses (1, 3 from abort()) are exits.
[[nodiscard]] bool is_abnormal_exit_code(std::uint32_t code) noexcept;

// 打包工具被信号 <signal>（<name>）终止。, or without the name when it is empty.
std::string signal_end_line(int signal, std::string_view name);

// 打包工具异常终止（<status in hex>：<description>）。, or without the description when it is
// empty. The description is made one line: its line ends become spaces, and its inserts
// ("%1", "0x%p", "%s"), which nobody fills in here, become "…".
std::string status_end_line(std::uint32_t status, std::string_view description);

// The line for a run that did not exit by itself, from its run_result::exit_status: on POSIX
// the signal that ended it, named as the system names it; on Windows the status, with the
// system's description of it where it has one.
std::string abnormal_end_line(int exit_status);

} // namespace exe_packer
