// The status line's row shortened to the room a front end has for it: the row never wraps and
// is never cut off at its edge.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace exe_packer {

// How wide UTF-8 text is drawn, in the front end's units (pixels). Rising with the text: a
// longer start of a text is never narrower.
using text_width = std::function<int(std::string_view)>;

// status_text(elapsed, step, latest) when it fits in room. Otherwise the tool's line gives way
// first: shortened to its longest start that fits, ended by "…", or left out with the two
// spaces before it when not one character of it fits; then the step's name, likewise, down to
// "第 N/4 步". The clock and the step's number always stay: room must hold them. Before the
// first step (step 0) the row is the clock and the shortened line, as it was before steps.
std::string fitted_status_text(std::chrono::seconds elapsed, int step, std::string_view latest,
                               int room, const text_width& width);

} // namespace exe_packer
