// What the core's suites need beside the contract table to drive its rows: the decoder a row's
// report meets, and a test name made of a row's name.
#pragma once

#include "contract_cases.h"
#include "packaging/text_decoding.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace exe_packer::core_testing {

// The system's decoder as the row expects it: a UTF-8 system's where the row says so. A row
// whose report is UTF-8 as a whole never reaches the system's decoder; should one marked so
// reach it, its box shows what this decoder returns, and fails.
inline system_decoder decoder_for(contract::holds_on where) {
    if (where == contract::holds_on::utf8_system) {
        return to_valid_utf8;
    }
    return [](std::string_view) { return std::string("<read in the system's encoding>"); };
}

// "crash by abort" -> "crash_by_abort".
inline std::string test_name(std::string_view name) {
    std::string shown(name);
    std::replace_if(
        shown.begin(), shown.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return shown;
}

} // namespace exe_packer::core_testing
