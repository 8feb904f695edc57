/*
 * Plays the shell's file operation and its progress dialog for a test, recording calls and taking
 * their answers from a CScriptedFileOperation. A rename comes in two steps: RenameItem only notes
 * what is wanted, and PerformOperations moves the file on disk and tells the sink. Both COM
 * classes hold the script by plain reference, so it has to outlive every object made from it.
 */
#include "support/scripted_file_operation.h"

#include <gtest/gtest.h>

#include "platform/com_object.h"
#include "platform/com_values.h"
#include "platform/shell.h"

/// An operation that Windows declares, and the library never calls.
#define UNCALLED(operation, ...)                              \
    HRESULT STDMETHODCALLTYPE operation(__VA_ARGS__) override \
    {                                                         \
        return E_NOTIMPL;                                     \
    }

namespace pathmoor::test {
namespace {

HRESULT Called(CScriptedFileOperation& script, std::string_view operation)
{
    // Recorded before the hook runs, so failed calls are listed too. The hook's result is passed
    // on as it is, success codes included, and the caller decides whether to go on.
    script.calls.emplace_back(operation);
    return script.onCall ? script.onCall(operation) : S_OK;
}

class COperation final : public CComObject<IFileOperation> {
public:
    explicit COperation(CScriptedFileOperation& script) : m_script(script) {}

    HRESULT STDMETHODCALLTYPE SetOwnerWindow(HWND) override { return Called(m_script, __func__); }
    HRESULT STDMETHODCALLTYPE SetProgressDialog(IOperationsProgressDialog*) override
    {
        return Called(m_script, __func__);
    }

    // Keeps one item, name and sink, so a second call replaces the first. A chosenName in the
    // script wins over the requested name, and both the file on disk and the report then use it.
    HRESULT STDMETHODCALLTYPE RenameItem(IShellItem* item, LPCWSTR newName,
                                         IFileOperationProgressSink* sink) override
    {
        m_item = ComPtr<IShellItem>(item);
        m_name = m_script.chosenName.value_or(newName);
        m_sink = ComPtr<IFileOperationProgressSink>(sink);
        return Called(m_script, __func__);
    }

    HRESULT STDMETHODCALLTYPE PerformOperations() override
    {
        // A failing hook or a scripted abort ends the operation before the disk is touched and
        // without a word to the sink; an abort still returns the hook's success code. Past this
        // point the sink is used unchecked, so RenameItem must have supplied one.
        const HRESULT hr = Called(m_script, __func__);
        if (FAILED(hr) || m_script.aborts) {
            return hr;
        }
        if (SUCCEEDED(m_script.renameResult)) {
            Move();
        }
        // A failed renameResult reaches the sink as well, with the file left where it was. What
        // the sink returns becomes the result of the whole operation.
        return m_sink->PostRenameItem(0, m_item.Get(),
                                      m_script.reportsName ? m_name.c_str() : nullptr,
                                      m_script.renameResult, nullptr);
    }

    HRESULT STDMETHODCALLTYPE GetAnyOperationsAborted(BOOL* aborted) override
    {
        *aborted = m_script.aborts;
        // The flag is written before the hook is asked, so it is set even when this call fails.
        return Called(m_script, __func__);
    }

#ifdef _WIN32
    UNCALLED(Advise, IFileOperationProgressSink*, DWORD*)
    UNCALLED(Unadvise, DWORD)
    UNCALLED(SetOperationFlags, DWORD)
    UNCALLED(SetProgressMessage, LPCWSTR)
    UNCALLED(SetProperties, IPropertyChangeArray*)
    UNCALLED(ApplyPropertiesToItem, IShellItem*)
    UNCALLED(ApplyPropertiesToItems, IUnknown*)
    UNCALLED(RenameItems, IUnknown*, LPCWSTR)
    UNCALLED(MoveItem, IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*)
    UNCALLED(MoveItems, IUnknown*, IShellItem*)
    UNCALLED(CopyItem, IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*)
    UNCALLED(CopyItems, IUnknown*, IShellItem*)
    UNCALLED(DeleteItem, IShellItem*, IFileOperationProgressSink*)
    UNCALLED(DeleteItems, IUnknown*)
    UNCALLED(NewItem, IShellItem*, DWORD, LPCWSTR, LPCWSTR, IFileOperationProgressSink*)
#endif

private:
    // Returns nothing because ASSERT_EQ needs a void function: a failed assertion leaves only
    // Move, and the caller carries on.
    void Move() const
    {
        TaskString key;
        ASSERT_EQ(m_item->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, key.Put()), S_OK);
        const std::wstring from = key.Text();
        // Keeps the folder with its backslash and swaps the last part: for `C:\a\old.txt` and the
        // name `new.txt`, rfind gives 4, the first 5 characters are `C:\a\`, and the target is
        // `C:\a\new.txt`. A file already there is replaced.
        const std::wstring to = from.substr(0, from.rfind(L'\\') + 1) + m_name;
        EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
    }

    CScriptedFileOperation& m_script;
    ComPtr<IShellItem> m_item;
    std::wstring m_name;
    ComPtr<IFileOperationProgressSink> m_sink;
};

class CDialog final : public CComObject<IProgressDialog, IOperationsProgressDialog> {
public:
    explicit CDialog(CScriptedFileOperation& script) : m_script(script) {}

    HRESULT STDMETHODCALLTYPE StartProgressDialog(HWND, IUnknown*, DWORD, const void*) override
    {
        return Called(m_script, __func__);
    }
    HRESULT STDMETHODCALLTYPE StopProgressDialog() override { return Called(m_script, __func__); }

    HRESULT STDMETHODCALLTYPE SetTitle(PCWSTR title) override
    {
        // Titles and lines go into the same list, in the order in which they are set.
        m_script.texts.emplace_back(title);
        return Called(m_script, __func__);
    }

    HRESULT STDMETHODCALLTYPE SetLine(DWORD, PCWSTR text, BOOL, const void*) override
    {
        m_script.texts.emplace_back(text);
        return Called(m_script, __func__);
    }

#ifdef _WIN32
    BOOL STDMETHODCALLTYPE HasUserCancelled() override
    {
        // Reads the same switch as GetAnyOperationsAborted, but is neither recorded nor passed to
        // the hook.
        return m_script.aborts;
    }
    UNCALLED(SetAnimation, HINSTANCE, UINT)
    UNCALLED(SetProgress, DWORD, DWORD)
    UNCALLED(SetProgress64, ULONGLONG, ULONGLONG)
    UNCALLED(SetCancelMsg, PCWSTR, LPCVOID)
    UNCALLED(Timer, DWORD, LPCVOID)
    UNCALLED(StartProgressDialog, HWND, OPPROGDLGF)
    UNCALLED(SetOperation, SPACTION)
    UNCALLED(SetMode, PDMODE)
    UNCALLED(UpdateProgress, ULONGLONG, ULONGLONG, ULONGLONG, ULONGLONG, ULONGLONG, ULONGLONG)
    UNCALLED(UpdateLocations, IShellItem*, IShellItem*, IShellItem*)
    UNCALLED(ResetTimer)
    UNCALLED(PauseTimer)
    UNCALLED(ResumeTimer)
    UNCALLED(GetMilliseconds, ULONGLONG*, ULONGLONG*)
    UNCALLED(GetOperationStatus, PDOPSTATUS*)
#endif

private:
    CScriptedFileOperation& m_script;
};

}  // namespace

// CDialog has two COM bases, each with its own IUnknown, so its pointer goes through
// IProgressDialog to settle which one is meant. COperation has a single base and needs no such
// step.
CScriptedFileOperation::CScriptedFileOperation()
    : m_operation(CLSID_FileOperation, [this] { return MakeCom<COperation>(*this); }),
      m_dialog(CLSID_ProgressDialog,
               [this] { return ComPtr<IProgressDialog>(MakeCom<CDialog>(*this)); })
{}

}  // namespace pathmoor::test
