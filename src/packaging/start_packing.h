// The action of the start button.
#pragma once

#include "packing_host.h"

namespace exe_packer {

// Checks the fields, runs the tool and shows exactly one box. Returns once that box has been
// dismissed. Never changes the fields.
void start_packing(packing_host& host);

} // namespace exe_packer
