// What Ctrl+C in one of the program's boxes puts on the clipboard, the same in every front end.
// With part of the report selected, that part. Otherwise the whole box, in the form the
// standard message box of Windows copies itself in, which mail and bug trackers know:
//
//   ---------------------------
//   <title>
//   ---------------------------
//   <message>
//   ---------------------------
//   <button>   (the button's text, then three spaces)
//   ---------------------------
//
// A box of two buttons has both on that line, each followed by three spaces: "确定   打开所在文件夹
// ".
//
// Lines end in "\n" here, as everywhere in the core. A Windows front end turns every line end
// into CR LF as it puts the text on the clipboard; the Qt front end hands it over as it is.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace exe_packer {

// The line between the parts of the copy form.
inline constexpr std::string_view copy_form_rule = "---------------------------";

// The whole box in the copy form. button is the text of its one button as the box shows it, in
// the user's language (确定, OK).
std::string box_copy_form(std::string_view title, std::string_view message,
                          std::string_view button);

// The same for a box of several buttons, in the order the box shows them.
std::string box_copy_form(std::string_view title, std::string_view message,
                          std::span<const std::string_view> buttons);

// What a box is, for its copy: all UTF-8, as the core handed the box to the front end.
struct box_copy_source {
    std::string_view title;
    std::string_view message;
    std::string_view button;    // the first button, 确定
    std::string_view selection; // the text selected in the report; empty when none is
    std::span<const std::string_view> further_buttons{}; // those after the first, in order
};

// The selection, exactly as selected, when there is one; else the whole box in the copy form.
std::string text_to_copy(const box_copy_source& box);

} // namespace exe_packer
