#include "real_tool_checks.h"

#include "pe_image.h"
#include "platform/text_conversion.h"
#include "platform/unique_handle.h"
#include "test_environment.h"
#include "window/main_window.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <tlhelp32.h>
#include <type_traits>

namespace exe_packer::win32::testing {

bool wait_long(const std::function<bool()>& condition, std::string_view what,
               std::chrono::milliseconds limit) {
    return wait_on(condition, what, limit, std::chrono::milliseconds(20));
}

namespace {

// Often enough to see each step of the tool on the status line: the last can last a few tens
// of milliseconds before the tool ends and the line is cleared for the box.
constexpr std::chrono::milliseconds status_look_interval{2};

} // namespace

void start(const program_process& program, const field_texts& fields) {
    const std::array<const std::wstring*, 3> texts{&fields.py_file, &fields.icon_file,
                                                   &fields.output_dir};
    for (std::size_t row = 0; row < texts.size(); ++row) {
        SendMessageW(program.control(path_field_id(row)), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(texts[row]->c_str()));
    }
    PostMessageW(program.control(start_packing_id), BM_CLICK, 0, 0);
}

std::wstring status_of(const program_process& program) {
    return text_of(program.control(status_line_id));
}

namespace {

packing_run pack_once(const program_process& program, const field_texts& fields) {
    packing_run run;
    start(program, fields);
    HWND box = nullptr;
    wait_on(
        [&] {
            if (std::wstring status = status_of(program);
                !status.empty() &&
                (run.status_lines.empty() || run.status_lines.back() != status)) {
                run.status_lines.push_back(std::move(status));
            }
            box = modal_over(program.root());
            return box != nullptr;
        },
        "the box that ends the build", build_wait, status_look_interval);
    if (box == nullptr) {
        return run;
    }
    // A box of another process: once it shows its text it is set up.
    wait_on([&] { return !(run.box = read_box_now(box)).text.empty(); }, "the box's text");
    close_box(box);
    wait_on(
        [&] { return modal_over(program.root()) == nullptr && IsWindowEnabled(program.root()); },
        "the window to take input again");
    return run;
}

// Wine 8 now and then cannot start a process while the machine is busy: CreateProcess fails
// with ERROR_INTERNAL_ERROR (1359) because the new process died before it was set up. When
// that hits one of the Pythons the tool starts for itself, the tool fails with that error in
// its traceback, and the program reports the failure as it should; the build is the
// emulation's loss, not the program's.
bool emulation_failed_a_start(const seen_box& box) {
    return box.text.starts_with(L"打包失败！") &&
           box.text.find(L"OSError: [WinError 1359]") != std::wstring::npos;
}

} // namespace

packing_run pack(const program_process& program, const field_texts& fields) {
    packing_run run = pack_once(program, fields);
    if (emulation_failed_a_start(run.box)) {
        std::printf("note: Wine could not start one of the tool's processes "
                    "(ERROR_INTERNAL_ERROR): the build runs once more\n");
        std::fflush(stdout);
        run = pack_once(program, fields);
    }
    return run;
}

bool is_tool_line(std::wstring_view status) {
    const std::size_t clock_end = status.find(L"  ");
    return status.starts_with(L"正在打包… ") && clock_end != std::wstring_view::npos &&
           status.find(L"INFO", clock_end) != std::wstring_view::npos;
}

bool showed_a_tool_line(const std::vector<std::wstring>& status_lines) {
    return std::any_of(status_lines.begin(), status_lines.end(),
                       [](const std::wstring& line) { return is_tool_line(line); });
}

std::vector<DWORD> running(std::wstring_view name) {
    std::vector<DWORD> found;
    const unique_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (CompareStringOrdinal(entry.szExeFile, -1, name.data(), static_cast<int>(name.size()),
                                 TRUE) == CSTR_EQUAL) {
            found.push_back(entry.th32ProcessID);
        }
    }
    return found;
}

std::string utf8(std::wstring_view text) {
    return to_utf8(text);
}

std::string listing(const std::filesystem::path& folder) {
    std::string listing = to_utf8(folder.wstring()) + " holds:";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        listing += " [" + to_utf8(entry.path().filename().wstring()) + "]";
    }
    return listing;
}

std::string describe(const std::vector<std::wstring>& lines) {
    std::string all = "the status line showed:";
    for (const auto& line : lines) {
        all += "\n  " + to_utf8(line);
    }
    return all;
}

void expect_windowed_x64_program(const std::filesystem::path& program) {
    const exe_packer::testing::mapped_image image(program.wstring());
    ASSERT_TRUE(image.loaded()) << utf8(program.wstring());
    EXPECT_EQ(image.headers().FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(image.headers().OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(image.headers().OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

namespace {

struct module_free {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_module = std::unique_ptr<std::remove_pointer_t<HMODULE>, module_free>;

struct icon_destroy {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using unique_icon = std::unique_ptr<std::remove_pointer_t<HICON>, icon_destroy>;

BOOL CALLBACK take_first_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    auto& first = *reinterpret_cast<std::optional<std::wstring>*>(found);
    first = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(name))
                                 : std::wstring(name);
    return FALSE;
}

std::pair<const BYTE*, DWORD> resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) {
        return {nullptr, 0};
    }
    return {static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
            SizeofResource(module, found)};
}

// The program's first icon at size × size.
unique_icon first_icon(HMODULE module, int size) {
    std::optional<std::wstring> group;
    EnumResourceNamesW(module, RT_GROUP_ICON, take_first_name, reinterpret_cast<LONG_PTR>(&group));
    if (!group) {
        return nullptr;
    }
    const auto [directory, directory_size] = resource(module, group->c_str(), RT_GROUP_ICON);
    if (directory == nullptr) {
        return nullptr;
    }
    const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, size, size,
                                               LR_DEFAULTCOLOR);
    const auto [image, image_size] = resource(module, MAKEINTRESOURCEW(id), RT_ICON);
    if (image == nullptr) {
        return nullptr;
    }
    return unique_icon(CreateIconFromResourceEx(const_cast<BYTE*>(image), image_size, TRUE,
                                                0x00030000, size, size, LR_DEFAULTCOLOR));
}

// The colour of pixels of icon drawn at size × size on white.
std::vector<COLORREF> pixels_of(HICON icon, int size, const std::vector<POINT>& where) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::vector<COLORREF> colours;
    for (const POINT point : where) {
        const std::uint32_t bgra =
            static_cast<const std::uint32_t*>(bits)[point.y * size + point.x];
        colours.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colours;
}

// Within a little of each other in every channel: the icon was scaled, not painted anew.
bool close_to(COLORREF seen, COLORREF wanted) {
    const auto close = [](int a, int b) { return a - b <= 12 && b - a <= 12; };
    return close(GetRValue(seen), GetRValue(wanted)) && close(GetGValue(seen), GetGValue(wanted)) &&
           close(GetBValue(seen), GetBValue(wanted));
}

std::string hex(COLORREF colour) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text.data();
}

} // namespace

void expect_icon_made_from(const std::filesystem::path& program, const std::filesystem::path& png) {
    const unique_module module(LoadLibraryExW(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << utf8(program.wstring());
    constexpr int size = 32;
    const unique_icon icon = first_icon(module.get(), size);
    ASSERT_TRUE(icon) << "the program carries no icon";
    // The PNG through the same decoder: the system reads an icon's image as it reads a PNG file
    // (Wine 8 mixes up red and blue in both, so only the two side by side tell).
    auto bytes = read_file(png);
    ASSERT_TRUE(bytes.has_value());
    const unique_icon original(CreateIconFromResourceEx(reinterpret_cast<BYTE*>(bytes->data()),
                                                        static_cast<DWORD>(bytes->size()), TRUE,
                                                        0x00030000, size, size, LR_DEFAULTCOLOR));
    ASSERT_TRUE(original) << "the PNG does not read as an icon";
    const std::vector<POINT> halves{{8, 16}, {24, 16}};
    const auto made = pixels_of(icon.get(), size, halves);
    const auto wanted = pixels_of(original.get(), size, halves);
    ASSERT_FALSE(close_to(wanted[0], wanted[1])) << "the PNG's halves look alike";
    for (std::size_t half = 0; half < halves.size(); ++half) {
        EXPECT_TRUE(close_to(made[half], wanted[half]))
            << "half " << half << ": the icon shows " << hex(made[half]) << ", the PNG "
            << hex(wanted[half]);
    }
}

namespace {

// A process that a failed check left running is ended.
struct process_guard {
    explicit process_guard(unique_handle running) : process(std::move(running)) {}
    process_guard(process_guard&&) = default;
    process_guard(const process_guard&) = delete;
    process_guard& operator=(const process_guard&) = delete;
    process_guard& operator=(process_guard&&) = delete;
    ~process_guard() {
        if (process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.get(), 1);
        }
    }
    unique_handle process;
};

// Pipes for a child's three standard streams, the child's ends inheritable. Python under Wine
// cannot start with a stream that is a file, as this test's own are.
struct child_pipes {
    std::array<unique_handle, 3> ours;
    std::array<unique_handle, 3> theirs;
    child_pipes() {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        for (std::size_t stream = 0; stream < ours.size(); ++stream) {
            HANDLE read = nullptr;
            HANDLE write = nullptr;
            CreatePipe(&read, &write, &inherit, 0);
            // Standard input is the one the child reads.
            ours[stream].reset(stream == 0 ? write : read);
            theirs[stream].reset(stream == 0 ? read : write);
            SetHandleInformation(ours[stream].get(), HANDLE_FLAG_INHERIT, 0);
        }
    }
};

// Starts program with one argument and pipes for its standard streams; the process is ended
// when the guard goes, if it still runs then.
std::optional<process_guard> start_with_pipes(const std::filesystem::path& program,
                                              const std::filesystem::path& argument) {
    std::wstring command_line = L"\"" + program.wstring() + L"\" \"" + argument.wstring() + L"\"";
    child_pipes pipes;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = pipes.theirs[0].get();
    startup.hStdOutput = pipes.theirs[1].get();
    startup.hStdError = pipes.theirs[2].get();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started)) {
        ADD_FAILURE() << "cannot start " << utf8(program.wstring());
        return std::nullopt;
    }
    CloseHandle(started.hThread);
    return process_guard(unique_handle(started.hProcess));
}

bool ended(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

} // namespace

void expect_runs_and_shows_its_window(const std::filesystem::path& program,
                                      const std::filesystem::path& mark, const std::wstring& title,
                                      const std::string& expected_mark) {
    const auto running_program = start_with_pipes(program, mark);
    ASSERT_TRUE(running_program.has_value());
    const HANDLE process = running_program->process.get();
    ASSERT_TRUE(wait_long([&] { return std::filesystem::exists(mark) || ended(process); },
                          "the packed program's mark file", std::chrono::minutes(5)));
    ASSERT_EQ(read_file(mark), std::optional<std::string>(expected_mark));
    // The one-file program runs the script in a process of its own: its window is found by title.
    const HWND shown = FindWindowW(nullptr, title.c_str());
    ASSERT_NE(shown, nullptr) << "no window titled " << utf8(title);
    EXPECT_TRUE(IsWindowVisible(shown));

    PostMessageW(shown, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_long([&] { return ended(process); },
                          "the packed program to end once its window was closed"));
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(code, 0U);
}

std::optional<DWORD> run_to_its_end(const std::filesystem::path& program,
                                    const std::filesystem::path& argument) {
    const auto running_program = start_with_pipes(program, argument);
    if (!running_program) {
        return std::nullopt;
    }
    const HANDLE process = running_program->process.get();
    if (!wait_long([&] { return ended(process); }, "the packed program to end",
                   std::chrono::minutes(5))) {
        return std::nullopt;
    }
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    return code;
}

} // namespace exe_packer::win32::testing
