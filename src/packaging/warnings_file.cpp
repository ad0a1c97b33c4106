#include "warnings_file.h"

#include "utf8_path.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace exe_packer {
namespace {

// The name without its extension, as Python's os.path.splitext takes it off: after the last
// dot, unless only dots come before that one.
std::string_view without_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find_first_not_of('.') >= dot) {
        return name;
    }
    return name.substr(0, dot);
}

// Cuts what it is fed, block by block, into lines, and hands over the wanted ones.
class line_splitter {
public:
    line_splitter(std::string_view wanted_start,
                  const std::function<void(std::string_view)>& each_line)
        : wanted_start_(wanted_start), each_line_(each_line) {}

    void feed(std::string_view block) {
        std::size_t at = 0;
        // The LF of a CR LF whose CR ended the last block.
        if (after_carriage_return_ && !block.empty() && block[0] == '\n') {
            at = 1;
        }
        after_carriage_return_ = false;
        while (at < block.size()) {
            const std::size_t end = block.find_first_of("\r\n", at);
            if (end == std::string_view::npos) {
                keep(block.substr(at));
                return;
            }
            end_line(block.substr(at, end - at));
            at = end + 1;
            if (block[end] == '\r') {
                if (at == block.size()) {
                    after_carriage_return_ = true;
                } else if (block[at] == '\n') {
                    ++at;
                }
            }
        }
    }

    // The last line, when the file does not end with a line end.
    void finish() {
        if (!line_.empty() && !passing_over_) {
            end_line({});
        }
    }

private:
    // More of a line whose end has not come yet.
    void keep(std::string_view piece) {
        if (passing_over_) {
            return;
        }
        line_.append(piece);
        const std::size_t compared = std::min(line_.size(), wanted_start_.size());
        if (line_.compare(0, compared, wanted_start_, 0, compared) != 0) {
            passing_over_ = true;
            line_.clear();
        }
    }

    void end_line(std::string_view rest) {
        if (!passing_over_) {
            if (line_.empty()) {
                // A line within one block is handed over as it lies there.
                if (rest.starts_with(wanted_start_)) {
                    each_line_(rest);
                }
            } else {
                line_.append(rest);
                if (std::string_view(line_).starts_with(wanted_start_)) {
                    each_line_(line_);
                }
            }
        }
        line_.clear();
        passing_over_ = false;
    }

    std::string_view wanted_start_;
    const std::function<void(std::string_view)>& each_line_;
    std::string line_;          // the start of a line that began in an earlier block
    bool passing_over_ = false; // the line so far does not begin with wanted_start_
    bool after_carriage_return_ = false;
};

} // namespace

std::string kept_warnings_file_path(std::string_view py_file) {
    const std::string name =
        std::string(without_extension(utf8_from_path(path_from_utf8(py_file).filename())));
    return utf8_from_path(path_from_utf8("build") / path_from_utf8(name) /
                          path_from_utf8("warn-" + name + ".txt"));
}

bool read_warnings_lines(std::string_view path, std::string_view wanted_start,
                         const std::function<void(std::string_view)>& each_line) {
    const std::filesystem::path file = path_from_utf8(path);
    std::error_code error;
    // Not a FIFO or a device, which could keep the read waiting or never end it.
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    line_splitter lines(wanted_start, each_line);
    std::vector<char> block(warnings_read_bytes);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        lines.feed({block.data(), static_cast<std::size_t>(in.gcount())});
    }
    if (in.bad()) {
        return false;
    }
    lines.finish();
    return true;
}

std::vector<std::string> missing_top_level_imports_in_file(std::string_view path,
                                                           std::string_view script,
                                                           path_style style) {
    top_level_import_finder finder(script, style);
    if (!read_warnings_lines(path, missing_module_entry_start,
                             [&finder](std::string_view line) { finder.add_line(line); })) {
        return {};
    }
    return std::move(finder).modules();
}

} // namespace exe_packer
