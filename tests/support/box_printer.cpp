/*
 * Writes a box's fields between braces, its kind as a number and its buttons in words; the message
 * is cut by bytes, so the cut can split a UTF-8 character.
 */
#include "box_printer.h"

#include <cstddef>
#include <ostream>

namespace exe_packer {

void PrintTo(const box& shown, std::ostream* os) {
    constexpr std::size_t most_shown = 2000;
    *os << "{kind " << static_cast<int>(shown.kind) << ", \"" << shown.title << "\", \""
        << shown.message.substr(0, most_shown)
        << (shown.message.size() > most_shown ? "...\"" : "\"")
        << (shown.buttons == box_buttons::ok_and_open_folder ? ", 确定 and 打开所在文件夹"
                                                             : ", 确定")
        << (shown.text == box_text::tool_report ? ", the tool's report}" : "}");
}

} // namespace exe_packer
