// What the packing flow and a front end hand each other, and the small interface through which
// take_steps (start_packing.h) shows the flow's boxes and opens the file manager.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace exe_packer {

// Text snapshots of the three path fields, taken once when a run starts.
struct packing_fields {
    std::string py_file;
    std::string icon_file;
    std::string output_dir;
};

// How a child run ended.
struct run_result {
    // False when the tool did not exit by itself: killed by a signal, or crashed.
    bool exited_normally = true;
    // The exit status; for a tool that did not exit by itself, the signal that ended it
    // (POSIX) or the status the system ended it with (Windows, tool_end.h).
    int exit_status = 0;
    // What the tool wrote to its standard error, as UTF-8 (see decode_tool_output). Invalid
    // sequences and CR line ends that slip through are repaired by the core.
    std::string standard_error;
};

enum class box_kind { warning, information, error };

// The buttons of a box. 确定 comes first and is the default: Enter and Esc give it.
enum class box_buttons { ok, ok_and_open_folder };

// Which button dismissed a box. Closing it by its title bar counts as 确定.
enum class box_answer { ok, open_folder };

// What a box's message is. tool_report: a heading in the program's words over the tool's own
// report, which the box sets in a fixed-width font so that its columns line up as the tool wrote
// them (a caret under the character it points at); the heading stays in the message font.
enum class box_text { own_words, tool_report };

#ifdef _WIN32
using system_error_code = unsigned long; // a Win32 error code, as GetLastError returns it
#else
using system_error_code = int; // an errno value
#endif

// Why the tool could not be started. Only a tool missing from the search path is one the user
// has still to install.
enum class start_failure_cause { not_on_search_path, other };

// Thrown by a front end's child run when the tool itself could not be started: not found on the
// search path, not runnable, or refused by the system when it was started. what() is the platform's
// own description, in UTF-8; the box puts the tool's name before it.
class tool_start_failure : public std::runtime_error {
public:
    // code: the system's error code, 0 when the failure came without one.
    explicit tool_start_failure(const std::string& description, system_error_code code = 0,
                                start_failure_cause cause = start_failure_cause::other)
        : std::runtime_error(description), code_(code), cause_(cause) {}

    [[nodiscard]] system_error_code code() const noexcept { return code_; }
    [[nodiscard]] start_failure_cause cause() const noexcept { return cause_; }

private:
    system_error_code code_;
    start_failure_cause cause_;
};

// Thrown by open_in_file_manager when nothing on the system can open a folder: no file manager
// answers and the desktop's own opener fails too. what() is the system's description.
class no_file_manager : public std::runtime_error {
public:
    explicit no_file_manager(const std::string& description) : std::runtime_error(description) {}
};

class packing_host {
public:
    virtual ~packing_host() = default;

    // Shows a modal box over the main window with the given buttons and returns, once it has
    // been dismissed, the button that dismissed it.
    virtual box_answer show_box(box_kind kind, std::string_view title, std::string_view message,
                                box_buttons buttons, box_text text) = 0;

    // Opens the system's file manager. select: at the folder that holds target (an absolute
    // path, UTF-8), with target selected; otherwise at the folder target itself. Returns once
    // the request is on its way, not when a window has opened. Throws no_file_manager when
    // nothing can open the folder, and another exception whose what() is the system's
    // description, in UTF-8, when the request fails otherwise.
    virtual void open_in_file_manager(const std::string& target, bool select) = 0;

protected:
    packing_host() = default;
    packing_host(const packing_host&) = default;
    packing_host& operator=(const packing_host&) = default;
    packing_host(packing_host&&) = default;
    packing_host& operator=(packing_host&&) = default;
};

} // namespace exe_packer
