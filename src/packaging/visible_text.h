// What of a child's text reaches the screen, in the status line and in every box: what the tool
// wrote, never what it could make the screen do.
//
// Terminal escape sequences (CSI "ESC [", OSC "ESC ]", the other string sequences DCS, SOS, PM
// and APC up to their terminator, and the short "ESC <intermediates> <final>" ones) act on a
// terminal and show nothing there; here they are removed whole. Every other character that acts
// rather than shows stands as U+FFFD, the one stand-in of the program, as for bytes that do not
// decode: C0 controls but tab and the line ends, DEL, C1 controls (U+0080 to U+009F, their
// CSI and OSC included), an ESC that begins no whole sequence, and the bidirectional
// embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which would make
// what follows them read in another order.
#pragma once

#include <string>
#include <string_view>

namespace exe_packer {

// Whether text is all there is (a finished line, a whole report), or the start of a line still
// being written, whose last sequence or character may yet be completed: that one is left out
// until it is.
enum class text_end { complete, open };

// Appends bytes as they are shown: ill-formed UTF-8 as U+FFFD (one for each maximal ill-formed
// subpart), CR LF and a lone CR as LF, escape sequences removed, the characters above as U+FFFD.
// NUL is one of them, so a platform's box never ends the text at it. One pass.
void append_visible_text(std::string& shown, std::string_view bytes,
                         text_end end = text_end::complete);

// The same into a string of its own.
std::string visible_text(std::string_view bytes, text_end end = text_end::complete);

// text made as visible_text makes it, in its own buffer as far as what is shown is no longer
// than what it is made from (CR LF becoming LF, sequences left out), so that a long report is
// not held twice; only what follows a stand-in that would outgrow its bytes goes through a
// second buffer. One pass.
void make_visible_in_place(std::string& text);

// Whether a line of the tool's shows anything: false when it holds only escape sequences,
// controls, whitespace and characters that take no room (zero-width spaces and joiners,
// variation selectors and the other default-ignorable characters). Bytes that are not UTF-8
// count as shown: the system's encoding may make characters of them.
bool has_visible_text(std::string_view bytes, text_end end = text_end::complete);

} // namespace exe_packer
