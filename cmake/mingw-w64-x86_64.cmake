# Cross build for 64-bit Windows with mingw-w64 (the POSIX threading flavour, which std::thread
# needs); the results run on Linux under Wine through scripts/wine_run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(EXE_PACKER_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${EXE_PACKER_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EXE_PACKER_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${EXE_PACKER_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${EXE_PACKER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable each: no libgcc, libstdc++ or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
