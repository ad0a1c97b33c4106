// The resource id of the program's icon, shared by exe-packer.rc and the code that loads it.
#pragma once

// The lowest-numbered icon is the one Explorer shows for the file.
#define EXE_PACKER_ICON_ID 1
