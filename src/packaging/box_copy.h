// What Ctrl+C in one of the program's boxes puts on the clipboard, the same in every front end.
// With part of the report selected, that part. Otherwise the whole box, in the form the
// ordinary message box of Windows copies itself in, which mail and bug trackers know:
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
// Lines end in "\n" here, as everywhere in the core. A front end whose clipboard wants other
// line ends (CR LF on Windows) makes the form in its own characters with its own line end, from
// the parts as its box shows them, so that the copy is made in one pass.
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

// What a box is, for its copy, in the characters the front end holds it in.
template <class Char> struct basic_box_copy_source {
    std::basic_string_view<Char> title;
    std::basic_string_view<Char> message;
    std::basic_string_view<Char> button;    // the first button, 确定
    std::basic_string_view<Char> selection; // the text selected in the report; empty when none
    std::span<const std::basic_string_view<Char>> further_buttons{}; // after the first, in order
};

// All UTF-8 with LF line ends, as the core handed the box to the front end.
using box_copy_source = basic_box_copy_source<char>;
// Wide characters, every part with the line ends of line_end below (the Windows boxes').
using wide_box_copy_source = basic_box_copy_source<wchar_t>;

// The selection, exactly as selected, when there is one; else the whole box in the copy form.
std::string text_to_copy(const box_copy_source& shown);

// The same in wide characters, each line of the form ended with line_end; the message and the
// selection are taken as they are, so their own line ends must already be line_end.
std::wstring text_to_copy(const wide_box_copy_source& shown, std::wstring_view line_end);

} // namespace exe_packer
