// The image's load configuration. Windows 10 1607 and later read its DependentLoadFlags before
// any code of the program runs and look for the DLLs that the imported DLLs import in System32
// alone. GNU ld does not point the load-configuration data directory at _load_config_used, so
// the object lies in a section of its own, which pe_load_config.py finds after the link and
// enters into the directory.
#include <windows.h>

namespace {

// The field that mingw-w64's header still calls Reserved1 (at 0x4E) is DependentLoadFlags.
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 load_config() {
    IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
    config.Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64);
    config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return config;
}

} // namespace

// The name the loader's convention gives it; kept by the linker though nothing refers to it.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" __attribute__((section(".ldcfg"), used))
const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = load_config();
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
