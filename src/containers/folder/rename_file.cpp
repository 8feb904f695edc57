#include "containers/folder/rename_file.h"

#include "common/format.h"
#include "common/guard.h"
#include "common/host_services.h"
#include "common/paths.h"
#include "containers/folder/rename_operation_sink.h"
#include "containers/shell/shell_func.h"
#include "platform/listed_name.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"RenameFile";
constexpr DWORD kDialogFlags =
    PROGDLG_MODAL | PROGDLG_NOTIME | PROGDLG_NOMINIMIZE | PROGDLG_NOPROGRESSBAR;

std::wstring GetNamePart(const std::wstring& path)
{
    std::wstring name;
    if (!SplitPath(path, nullptr, &name)) {
        ThrowFailure(Result::kInvalidData, L"Separating path");
    }
    return name;
}

/// The name of a file that was just moved to `newPath`. It may not be the one asked for: Windows
/// drops the dots and blanks at the end of a name.
std::wstring GetNameOnDisk(const std::wstring& oldPath, const std::wstring& newPath,
                           const std::wstring& askedFor)
{
    std::wstring moved = GetMovedName(oldPath, newPath);
    return moved.empty() ? askedFor : moved;
}

/// One rename through the shell. Its end takes the dialog down and gives the focus back.
class CShellRename {
public:
    CShellRename() = default;
    CShellRename(const CShellRename&) = delete;
    CShellRename& operator=(const CShellRename&) = delete;

    ~CShellRename()
    {
        if (m_dialog) {
            m_dialog->StopProgressDialog();
            m_dialog = nullptr;
        }
        if (m_focus && GetFocus() != m_focus) {
            SetFocus(m_focus);
        }
    }

    /// `name` is the one asked for and, after a success, the one that the file got.
    HRESULT Run(const std::wstring& oldPath, std::wstring& name)
    {
        return Guarded(kSource, [&] {
            const std::wstring oldName = GetNamePart(oldPath);
            ComPtr<IShellItem> item;
            ThrowIfFailed(ParseShellItem(StripLongPathPrefix(oldPath), item),
                          L"Getting source id list");
            ComPtr<IFileOperation> operation;
            ThrowIfFailed(operation.CreateInstance(CLSID_FileOperation, CLSCTX_ALL),
                          L"Creating file operation");
            StartDialog(*operation, FormatString(L"{} -> {}", oldName, name));
            return Perform(*operation, *item, name);
        });
    }

private:
    void StartDialog(IFileOperation& operation, const std::wstring& detail)
    {
        ThrowIfFailed(m_dialog.CreateInstance(CLSID_ProgressDialog, CLSCTX_ALL),
                      L"Creating progress dialog");
        ComPtr<IOperationsProgressDialog> operationsDialog;
        ThrowIfFailed(m_dialog.Query(operationsDialog), L"Querying for operations dlg");
        // A library has no main window of its own; the thread's active one stands for it.
        HWND owner = GetActiveWindow();
        ThrowIfFailed(operation.SetOwnerWindow(owner), L"Setting owner window");
        ThrowIfFailed(operation.SetProgressDialog(operationsDialog.Get()),
                      L"Setting progress dialog");
        m_dialog->SetLine(1, GetLanguageString(RES::StringId::kRenameLine), FALSE, nullptr);
        m_dialog->SetLine(2, detail.c_str(), FALSE, nullptr);
        m_dialog->SetTitle(GetLanguageString(RES::StringId::kRenameTitle));
        ThrowIfFailed(m_dialog->StartProgressDialog(owner, nullptr, kDialogFlags, nullptr),
                      L"Starting dialog");
    }

    static HRESULT Perform(IFileOperation& operation, IShellItem& item, std::wstring& name)
    {
        constexpr std::wstring_view kStep = L"Performing rename";
        const auto sink = MakeCom<CRenameOperationSink>();
        ThrowIfFailed(operation.RenameItem(&item, name.c_str(), sink.Get()), L"Setting up rename");
        const HRESULT hr = ThrowIfFailed(operation.PerformOperations(), kStep);
        BOOL aborted = FALSE;
        operation.GetAnyOperationsAborted(&aborted);
        if (aborted) {
            return E_FAIL;
        }
        // The operation as a whole succeeds even when its one rename did not.
        ThrowIfFailed(sink->GetResult(), kStep);
        if (!sink->GetNewName().empty()) {
            name = sink->GetNewName();
        }
        return hr;
    }

    HWND m_focus = GetFocus();
    ComPtr<IProgressDialog> m_dialog;
};

}  // namespace

HRESULT RenameFileWithShell(const std::wstring& oldPath, const std::wstring& newPath,
                            std::wstring& finalName)
{
    if (!FileExists(oldPath)) {
        return Result::kNotFound;
    }
    finalName = GetNamePart(newPath);
    if (MoveFileW(oldPath.c_str(), newPath.c_str())) {
        finalName = GetNameOnDisk(oldPath, newPath, finalName);
        return S_OK;
    }
    // The shell cannot handle long paths.
    if (std::ssize(oldPath) >= MAX_PATH || std::ssize(newPath) >= MAX_PATH) {
        return E_FAIL;
    }
    return CShellRename().Run(oldPath, finalName);
}

}  // namespace pathmoor
