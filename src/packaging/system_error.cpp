/*
 * Fills the file's name into the system's wording of an error code, then bundles that text with
 * the code and its cause into the failure that find_tool throws.
 */
#include "system_error.h"

#include "system_error_native.h"

namespace exe_packer {

std::string system_description(system_error_code code, std::string_view first_insert) {
    std::string description = native_system_description(code);
    if (!first_insert.empty()) {
        constexpr std::string_view placeholder = "%1";
        // The search resumes after the inserted text, so a name that itself contains "%1" is not
        // filled in again without end.
        for (std::size_t at = description.find(placeholder); at != std::string::npos;
             at = description.find(placeholder, at + first_insert.size())) {
            description.replace(at, placeholder.size(), first_insert);
        }
    }
    return description;
}

tool_start_failure start_failure(system_error_code code, std::string_view program,
                                 start_failure_cause cause) {
    tool_start_failure failure(system_description(code, program), code, cause);
    return failure;
}

} // namespace exe_packer
