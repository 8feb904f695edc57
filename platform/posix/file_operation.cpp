/*
 * Queues renames and carries them out one by one, telling each rename's sink before and after.
 * RenameItem only stores; PerformOperations empties the queue and runs Perform on each entry,
 * which lets the sink veto, moves the file through RenameInFolder and reports the result. The
 * progress dialog accepts its calls and does nothing.
 */
#include <vector>

#include "platform/com_values.h"
#include "platform/last_error.h"
#include "platform/listed_name.h"
#include "platform/posix/built_in_classes.h"
#include "platform/posix/file_objects.h"

namespace pathmoor::posix {
namespace {

/// `name` is the one asked for and, after a success, the one that a listing gives the file.
HRESULT RenameInFolder(IShellItem& item, std::wstring& name, ComPtr<IShellItem>& renamed)
{
    TaskString path;
    if (const HRESULT hr = item.GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, path.Put());
        FAILED(hr)) {
        return hr;
    }
    const std::wstring oldPath = path.Text();
    // Keeps the folder with its backslash and swaps the last name: \dir\old.txt with the name
    // new.txt gives \dir\new.txt.
    const std::wstring newPath = oldPath.substr(0, oldPath.rfind(L'\\') + 1) + name;
    if (!MoveFileW(oldPath.c_str(), newPath.c_str())) {
        return LastErrorResult();
    }
    // An empty answer leaves the name as it was asked for.
    if (std::wstring moved = GetMovedName(oldPath, newPath); !moved.empty()) {
        name = std::move(moved);
    }
    // The file has moved by now, so the rename counts as a success even when no item can be made
    // for the new path.
    SHCreateItemFromParsingName(newPath.c_str(), nullptr, IID_IShellItem, renamed.PutVoid());
    return S_OK;
}

class CFileOperation final : public CComObject<IFileOperation> {
public:
    HRESULT SetProgressDialog(IOperationsProgressDialog* /*dialog*/) override { return S_OK; }
    HRESULT SetOwnerWindow(HWND /*owner*/) override { return S_OK; }

    HRESULT RenameItem(IShellItem* item, LPCWSTR newName, IFileOperationProgressSink* sink) override
    {
        return ComBoundary([&] {
            m_renames.push_back(
                {ComPtr<IShellItem>(item), newName, ComPtr<IFileOperationProgressSink>(sink)});
            return S_OK;
        });
    }

    HRESULT PerformOperations() override
    {
        return ComBoundary([&] {
            // The queue is emptied before the first rename runs. Entries after a failure are
            // therefore dropped, not kept for the next call, and a sink that queues another rename
            // meanwhile does not disturb this loop.
            for (const Rename& rename : std::exchange(m_renames, {})) {
                if (const HRESULT hr = Perform(rename); FAILED(hr)) {
                    return hr;
                }
            }
            return S_OK;
        });
    }

    HRESULT GetAnyOperationsAborted(BOOL* aborted) override
    {
        *aborted = m_aborted;
        return S_OK;
    }

private:
    struct Rename {
        ComPtr<IShellItem> item;
        std::wstring newName;
        ComPtr<IFileOperationProgressSink> sink;
    };

    HRESULT Perform(const Rename& rename)
    {
        const auto& [item, newName, sink] = rename;
        // A veto skips both the move and PostRenameItem, and E_ABORT ends the whole batch.
        if (sink && FAILED(sink->PreRenameItem(0, item.Get(), newName.c_str()))) {
            m_aborted = true;
            return E_ABORT;
        }
        ComPtr<IShellItem> renamed;
        // A copy, because RenameInFolder may overwrite it with the listed name that the sink is
        // then told.
        std::wstring name = newName;
        const HRESULT hr = RenameInFolder(*item, name, renamed);
        if (sink) {
            sink->PostRenameItem(0, item.Get(), name.c_str(), hr, renamed.Get());
        }
        return hr;
    }

    std::vector<Rename> m_renames;
    // Set by a sink's veto and not cleared by later calls to PerformOperations.
    bool m_aborted = false;
};

class CProgressDialog final : public CComObject<IProgressDialog, IOperationsProgressDialog> {
public:
    HRESULT StartProgressDialog(HWND, IUnknown*, DWORD, const void*) override { return S_OK; }
    HRESULT StopProgressDialog() override { return S_OK; }
    HRESULT SetTitle(PCWSTR) override { return S_OK; }
    HRESULT SetLine(DWORD, PCWSTR, BOOL, const void*) override { return S_OK; }
};

}  // namespace

ComPtr<IUnknown> MakeFileOperation()
{
    return MakeCom<CFileOperation>();
}

ComPtr<IUnknown> MakeProgressDialog()
{
    // Both interfaces of the dialog derive from IUnknown, so the conversion has to go through one
    // of them to be unambiguous.
    return ComPtr<IProgressDialog>(MakeCom<CProgressDialog>());
}

}  // namespace pathmoor::posix
