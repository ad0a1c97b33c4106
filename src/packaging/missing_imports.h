// What the packaging tool's warnings file says about the new program: the modules that the
// script itself imports at its top level and that the tool could not find, so that the program
// fails at its very start. Pure text work; reading the file is in warnings_file.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exe_packer {

// How the platform compares two paths to the same file.
enum class path_style {
    posix,   // byte for byte
    windows, // letters in either case, and '/' and '\' alike
};

#ifdef _WIN32
inline constexpr path_style native_path_style = path_style::windows;
#else
inline constexpr path_style native_path_style = path_style::posix;
#endif

// Whether a and b (UTF-8) name the same path under style. Only ASCII letters are folded: the
// paths compared are the tool's and the program's spelling of one script, which differ at most
// in how a user typed its drive and folders.
bool same_path(std::string_view a, std::string_view b, path_style style);

// The path the tool wrote after "Warnings written to " in its standard error (its last such
// line), up to the end of that line (LF, CR or CR LF), without the whitespace that may follow
// it; none when there is no such line or the path is empty.
std::optional<std::string> warnings_file_path(std::string_view standard_error);

// How each entry of a missing module begins in the warnings file.
inline constexpr std::string_view missing_module_entry_start = "missing module named ";

// The modules of the entries "missing module named <name> - imported by <importer> (<kinds>),
// ..." for which one importer is script (an absolute path) with the kinds exactly "top-level".
// Each name once, in the order of the file, without the quotes the tool puts around a dotted
// one. Lines of any other form are passed over. Fed a line at a time, so that a file of any size
// is read as it comes (warnings_file.h).
class top_level_import_finder {
public:
    top_level_import_finder(std::string_view script, path_style style)
        : script_(script), style_(style) {}

    // One line of the file, without its line end.
    void add_line(std::string_view line);

    [[nodiscard]] std::vector<std::string> modules() && { return std::move(modules_); }

private:
    std::string script_;
    path_style style_;
    std::vector<std::string> modules_;
};

// The same over the whole text of a warnings file, whose lines end in LF, CR LF or a lone CR.
std::vector<std::string> missing_top_level_imports(std::string_view warnings,
                                                   std::string_view script, path_style style);

} // namespace exe_packer
