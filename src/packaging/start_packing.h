// The action of the start button.
#pragma once

#include "packing_host.h"

namespace exe_packer {

// Checks the fields (one of only whitespace counts as empty: blank_field.h), runs the tool (once
// more with its analysis redone when it reused one that finds the script's own imports missing)
// and shows exactly one box. Returns once that box has been dismissed, or with no box at all
// when the run was given up because the window is closing.
// Never changes the fields.
void start_packing(packing_host& host);

} // namespace exe_packer
