// Opening the desktop's file manager at a file or a folder: org.freedesktop.FileManager1 on the
// session bus, the call every current file manager answers, and where no one answers it, the
// folder through QDesktopServices. The call is asynchronous: a file manager that is still being
// started can take long to answer, and the window does not wait for it.
#pragma once

#include "packaging/outcome.h"

#include <QString>
#include <functional>

namespace exe_packer::qt {

inline constexpr const char* file_manager_service = "org.freedesktop.FileManager1";
inline constexpr const char* file_manager_path = "/org/freedesktop/FileManager1";
inline constexpr const char* file_manager_interface = "org.freedesktop.FileManager1";

// Called from the event loop, once, with the bus's description of what went wrong, when
// neither the file manager nor QDesktopServices could open the folder. no_file_manager: no one
// on the bus offers FileManager1 (or can be started for it); other: a file manager answered
// with an error.
using late_open_failure = std::function<void(open_failure_cause cause, const QString& description)>;

// select: ShowItems, the folder that holds target with target selected; otherwise ShowFolders,
// target itself. target is an absolute path. Throws no_file_manager with the bus's description
// when there is no session bus and QDesktopServices cannot open the folder either.
void show_in_file_manager(const QString& target, bool select, late_open_failure on_failure);

} // namespace exe_packer::qt
