// A box in a GoogleTest report: its message as text, not the object's bytes.
#pragma once

#include "packaging/outcome.h"

#include <iosfwd>

namespace exe_packer {

// A long message is cut short after its first 2,000 bytes.
void PrintTo(const box& shown, std::ostream* os);

} // namespace exe_packer
