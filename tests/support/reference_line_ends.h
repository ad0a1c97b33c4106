// The line-end rule of a box's text on its own: every CR LF, and every lone CR, becomes one LF.
// The core applies it within its one pass over a report; its tests and the fuzz target hold
// that pass to this, which looks back rather than ahead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exe_packer::testing {

inline std::string with_lf_line_ends(std::string_view text) {
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool ends_crlf = text[at] == '\n' && at > 0 && text[at - 1] == '\r';
        if (!ends_crlf) {
            lf.push_back(text[at] == '\r' ? '\n' : text[at]);
        }
    }
    return lf;
}

} // namespace exe_packer::testing
