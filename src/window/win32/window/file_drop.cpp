#include "window/file_drop.h"

#include "packaging/drop_routing.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "window/main_window.h"
#include "window/path_field.h"

#include <atomic>
#include <optional>
#include <shellapi.h>
#include <string>
#include <vector>

namespace exe_packer::win32 {
namespace {

// The medium GetData hands out, released with it.
class storage_medium {
public:
    storage_medium() = default;
    storage_medium(const storage_medium&) = delete;
    storage_medium& operator=(const storage_medium&) = delete;
    ~storage_medium() {
        // A medium that GetData never filled still has the TYMED_NULL of its zero initialisation
        // and holds nothing to release.
        if (medium_.tymed != TYMED_NULL) {
            ReleaseStgMedium(&medium_);
        }
    }
    STGMEDIUM* put() { return &medium_; }
    [[nodiscard]] HGLOBAL global() const { return medium_.hGlobal; }

private:
    STGMEDIUM medium_{};
};

class global_lock {
public:
    explicit global_lock(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    global_lock(const global_lock&) = delete;
    global_lock& operator=(const global_lock&) = delete;
    ~global_lock() {
        if (data_ != nullptr) {
            GlobalUnlock(memory_);
        }
    }
    [[nodiscard]] void* data() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

// The full paths a data object offers as a file drop; empty when it offers none.
std::vector<std::wstring> dropped_paths(IDataObject* data) {
    // Asks for the whole content (index -1) in global memory, the one medium the code below can
    // read.
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    storage_medium medium;
    if (data == nullptr || FAILED(data->GetData(&format, medium.put()))) {
        return {};
    }
    // Declared after medium and so destroyed before it: the memory is unlocked before
    // ReleaseStgMedium gives it up.
    const global_lock locked(medium.global());
    const auto drop = static_cast<HDROP>(locked.data());
    if (drop == nullptr) {
        return {};
    }
    std::vector<std::wstring> paths;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // Without a buffer the call returns the length without the terminator, hence the 1 added;
        // the second call returns the characters copied, again without it, and resize cuts it off.
        // For C:\a.py the buffer is 8 long and the path ends up with 7.
        std::wstring path(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(std::move(path));
    }
    return paths;
}

bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a path that cannot be
    // queried would pass for a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The file is only named, never moved: a source that offers neither copy nor link (a move
// alone would have it delete the file afterwards) is refused.
DWORD effect_for(DWORD allowed) {
    // Copy wins where both are allowed: a source offering copy and move (1 | 2) gets copy, one
    // offering move and link (2 | 4) gets link.
    if ((allowed & DROPEFFECT_COPY) != 0) {
        return DROPEFFECT_COPY;
    }
    if ((allowed & DROPEFFECT_LINK) != 0) {
        return DROPEFFECT_LINK;
    }
    return DROPEFFECT_NONE;
}

class root_drop_target final : public IDropTarget {
public:
    explicit root_drop_target(const main_window_controls& controls) : controls_(controls) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object, references_ included, is gone after
        // delete this.
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL where,
                                        DWORD* effect) override {
        // DragOver is not given the data object, so the paths are kept from here until the drag
        // leaves or drops.
        paths_ = dropped_paths(data);
        return answer(where, effect, false);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL where, DWORD* effect) override {
        return answer(where, effect, false);
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        paths_.clear();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL where, DWORD* effect) override {
        paths_ = dropped_paths(data);
        const HRESULT status = answer(where, effect, true);
        paths_.clear();
        return status;
    }

private:
    // Private, so that the object can only be destroyed through Release, once the last reference
    // is gone.
    ~root_drop_target() = default;

    // The entry field under the pointer, if any.
    [[nodiscard]] std::optional<std::size_t> row_at(POINTL where) const {
        const POINT point{where.x, where.y};
        const auto& rows = controls_.path_rows;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            RECT bounds{};
            // Both the pointer position OLE passes and the window rectangle are in screen
            // coordinates, so no conversion is needed.
            if (GetWindowRect(rows[row].path, &bounds) && PtInRect(&bounds, point)) {
                return row;
            }
        }
        return std::nullopt;
    }

    HRESULT answer(POINTL where, DWORD* effect, bool dropping) const {
        if (effect == nullptr) {
            return E_INVALIDARG;
        }
        // On entry effect holds what the source allows, on return what the target accepts. It is
        // read before being overwritten with none, which then stands on every path that does not
        // reach the end of the try block.
        const DWORD wanted = effect_for(*effect);
        *effect = DROPEFFECT_NONE;
        // A busy window takes no input, drops included.
        if (is_busy(controls_.root) || !IsWindowEnabled(controls_.root) ||
            wanted == DROPEFFECT_NONE) {
            // A refusal is a successful call whose effect is none.
            return S_OK;
        }
        // No exception may cross the COM boundary into OLE, so everything that can throw is inside
        // this block.
        try {
            std::vector<std::string> utf8;
            utf8.reserve(paths_.size());
            for (const std::wstring& path : paths_) {
                utf8.push_back(to_utf8(path));
            }
            std::vector<dropped_item> items;
            for (std::size_t index = 0; index < paths_.size(); ++index) {
                items.push_back({utf8[index], is_directory(paths_[index])});
            }
            const std::optional<std::size_t> row = route_drop(items, row_at(where));
            if (!row) {
                return S_OK;
            }
            // While the drag only hovers, the answer is the same but the field stays untouched.
            if (dropping) {
                store_path(controls_.path_rows.at(*row).path, paths_.front());
            }
            *effect = wanted;
            return S_OK;
        } catch (const std::exception& failure) {
            // Out of memory, most likely: the drop is refused, and a debugger says why.
            OutputDebugStringW(to_utf16(failure.what()).c_str());
            return E_UNEXPECTED;
        }
    }

    main_window_controls controls_;
    std::vector<std::wstring> paths_;
    // Starts with the creator's own reference, which target_ holds.
    std::atomic<ULONG> references_{1};
};

} // namespace

file_drop::file_drop(const main_window_controls& controls) : root_(controls.root) {
    // Drag and drop needs OLE on this thread, beside the COM the pickers use.
    const HRESULT initialised = OleInitialize(nullptr);
    // S_FALSE, for a thread where OLE is already running, counts as success and has to be balanced
    // by OleUninitialize just the same.
    if (FAILED(initialised)) {
        throw system_failure(static_cast<DWORD>(initialised));
    }
    *target_.put() = new root_drop_target(controls);
    const HRESULT registered = RegisterDragDrop(root_, target_.get());
    if (FAILED(registered)) {
        // The destructor does not run when the constructor throws, so the target and OLE are given
        // up here, in the same order as there.
        target_.reset();
        OleUninitialize();
        throw system_failure(static_cast<DWORD>(registered));
    }
}

file_drop::~file_drop() {
    // Revoking comes first, while OLE still runs and root still exists; it drops the reference the
    // registration held.
    RevokeDragDrop(root_);
    target_.reset();
    OleUninitialize();
}

} // namespace exe_packer::win32
