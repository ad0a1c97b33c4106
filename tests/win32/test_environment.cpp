#include "test_environment.h"

#include <cstdio>
#include <memory>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

struct file_closer {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    const std::unique_ptr<FILE, file_closer> file(_wfopen(path.c_str(), L"wb"));
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    const std::unique_ptr<FILE, file_closer> file(_wfopen(path.c_str(), L"rb"));
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0;) {
        bytes.append(buffer, got);
    }
    return bytes;
}

std::wstring system_text(unsigned long code, const std::wstring& file) {
    wchar_t buffer[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   buffer, 512, nullptr);
    std::wstring text(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    if (const std::size_t at = text.find(L"%1"); at != std::wstring::npos && !file.empty()) {
        text.replace(at, 2, file);
    }
    return text;
}

std::wstring failed_start_text(unsigned long code, const std::wstring& file) {
    return L"发生错误：\npyinstaller: " + system_text(code, file);
}

std::wstring missing_tool_text() {
    return failed_start_text(ERROR_FILE_NOT_FOUND) +
           L"\n请先安装 PyInstaller：在命令提示符中运行 pip install pyinstaller，并确认 "
           L"pyinstaller.exe 所在的文件夹在 PATH 中，然后重新启动本程序。";
}

} // namespace exe_packer::win32::testing
