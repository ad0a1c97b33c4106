/*
 * Decodes the tool's standard error through decode_tool_output, which gets the locale's decoder as
 * a callback for undecided bytes.
 */
#include "standard_error_text.h"

#include "locale_text.h"
#include "packaging/text_decoding.h"

#include <utility>

namespace exe_packer::qt {

std::string standard_error_to_utf8(std::string bytes, std::string_view codeset) {
    return decode_tool_output(std::move(bytes), [codeset](std::string_view undecided) {
        return locale_text_to_utf8(undecided, codeset);
    });
}

} // namespace exe_packer::qt
