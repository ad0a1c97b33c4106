#include "platform/file_manager.h"

#include "packaging/packing_host.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

#include <memory>
#include <shellapi.h>
#include <shlobj.h>

namespace exe_packer::win32 {
namespace {

// SHParseDisplayName allocates the list with the COM task allocator, so CoTaskMemFree has to free
// it.
struct item_id_free {
    void operator()(ITEMIDLIST_ABSOLUTE* item) const { CoTaskMemFree(item); }
};
using unique_item_id = std::unique_ptr<ITEMIDLIST_ABSOLUTE, item_id_free>;

HRESULT show_with_shell(PCIDLIST_ABSOLUTE item, bool select) {
    if (select) {
        // With no items given, the shell opens the item's folder and selects the item.
        return SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    }
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof(execute);
    // No box of the shell's own: a failure is reported by the program's error box.
    execute.fMask = SEE_MASK_IDLIST | SEE_MASK_FLAG_NO_UI;
    execute.lpIDList = const_cast<ITEMIDLIST_ABSOLUTE*>(item);
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute)) {
        // ShellExecuteExW reports through the last error; as an HRESULT it reaches the caller in
        // the same form as the other branch's status.
        return HRESULT_FROM_WIN32(GetLastError());
    }
    return S_OK;
}

shell_show_item current_show = show_with_shell;

} // namespace

void open_in_file_manager(const std::string& target, bool select) {
    const std::wstring path = to_utf16(target);
    ITEMIDLIST_ABSOLUTE* parsed = nullptr;
    if (const HRESULT status = SHParseDisplayName(path.c_str(), nullptr, &parsed, 0, nullptr);
        FAILED(status)) {
        throw system_failure(static_cast<DWORD>(status));
    }
    const unique_item_id item(parsed);
    // The item is one the shell knows: that it cannot show it means there is nothing to.
    if (const HRESULT status = current_show(item.get(), select); FAILED(status)) {
        throw no_file_manager(system_failure(static_cast<DWORD>(status)).what());
    }
}

shell_show_item replace_shell_show_item(shell_show_item show) {
    const shell_show_item previous = current_show;
    // Null is swapped for the default, so current_show can be called unchecked.
    current_show = show != nullptr ? show : show_with_shell;
    return previous;
}

} // namespace exe_packer::win32
