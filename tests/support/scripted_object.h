#pragma once

// The object behind scripted_extension.h.

#include <unordered_map>
#include <utility>

#include "platform/com_object.h"
#include "platform/com_values.h"
#include "support/scripted_extension.h"

namespace pathmoor::test {

class CScriptedObject final
    : public CComObject<IExtCompositeInterpreter, IExtCompositeName, IExtCompositeBatchExtract,
                        IExtCompositeExtractResults, IExtCompositeFolders, IExtCompositeItemInfo,
                        IExtCompositeStreamExtract, IExtCompositeSubItems, IExtCompositeProgress,
                        IExtCompositeStreamOpen, IExtInterpreterInit, IExtAttachmentOption,
                        IExtStripHtmlOption, IExtExtractOptions, IExtSetupInfo, IExtXmlInfo,
                        IExtBuildDate> {
public:
    explicit CScriptedObject(Ptr<Script> script);
    ~CScriptedObject() override { --m_script->liveObjects; }

    HRESULT STDMETHODCALLTYPE Initialize(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE Uninitialize() override;
    HRESULT STDMETHODCALLTYPE SetSearchAttachments(VARIANT_BOOL search) override;
    HRESULT STDMETHODCALLTYPE SetStripHtml(VARIANT_BOOL strip) override;
    HRESULT STDMETHODCALLTYPE SetExtractOptions(ULONG flags) override;
    HRESULT STDMETHODCALLTYPE SetSetupInfo(BSTR info) override;
    HRESULT STDMETHODCALLTYPE SetXmlInfo(BSTR xml) override;
    HRESULT STDMETHODCALLTYPE SetBuildDate(DATE date) override;

    HRESULT STDMETHODCALLTYPE SetContainerName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE SetContainerDates(DATE modified, DATE accessed,
                                                DATE created) override;
    HRESULT STDMETHODCALLTYPE SetProgressObserver(IExtProgressBridge* bridge) override;
    HRESULT STDMETHODCALLTYPE OpenFile(BSTR path) override;
    HRESULT STDMETHODCALLTYPE OpenStream(IStream* stream, BSTR name) override;
    HRESULT STDMETHODCALLTYPE Close() override;

    HRESULT STDMETHODCALLTYPE Reset(void* reserved) override;
    HRESULT STDMETHODCALLTYPE SelectFolder(BSTR key) override;
    HRESULT STDMETHODCALLTYPE GetNextFolder(BSTR* name, BSTR* key) override;
    HRESULT STDMETHODCALLTYPE GetNextFileInfo(BSTR* path, BSTR* key, double* size,
                                              DATE* modified) override;
    HRESULT STDMETHODCALLTYPE GetNextFileInfo(BSTR* path, BSTR* key, double* size, DATE* modified,
                                              DATE* accessed, DATE* created) override;
    HRESULT STDMETHODCALLTYPE GetInfoForKey(BSTR key, BSTR* path, double* size, DATE* modified,
                                            DATE* accessed, DATE* created) override;
    HRESULT STDMETHODCALLTYPE GetBlockKey(BSTR key, LONG* blockKey) override;
    HRESULT STDMETHODCALLTYPE GetItemFlags(BSTR key, ULONG* flags) override;
    HRESULT STDMETHODCALLTYPE GetRootKey(BSTR key, BSTR* rootKey) override;

    HRESULT STDMETHODCALLTYPE ExtractFile(BSTR key, BSTR folder, BSTR name) override;
    HRESULT STDMETHODCALLTYPE ExtractText(BSTR key, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE ExtractStream(BSTR key, IStream** stream) override;
    HRESULT STDMETHODCALLTYPE ExtractFileList(SAFEARRAY* keys, SAFEARRAY* folders,
                                              SAFEARRAY* names) override;
    HRESULT STDMETHODCALLTYPE GetNextResult(BSTR* key, HRESULT* result) override;

    /// Records a call and runs the hook, and then the body unless the hook has answered.
    HRESULT Call(std::string_view name, std::wstring_view argument,
                 const std::function<HRESULT()>& body = nullptr);
    bool IsOpen() const { return m_file != nullptr; }

private:
    void* FindInterface(const IID& iid) override;
    bool Offers(const IID& iid) const;

    HRESULT Announce(std::string_view name, std::wstring_view argument);
    /// `Call` for an operation on the member with that key.
    HRESULT CallOnMember(std::string_view name, BSTR key,
                         const std::function<HRESULT(const ScriptedMember&)>& body);
    HRESULT Open(const std::string& content);
    /// Null when there is none, or the stream that was opened can no longer be read.
    const ScriptedMember* FindMember(BSTR key);
    HRESULT WriteMember(BSTR key, BSTR folder, BSTR name);

    const Ptr<Script> m_script;
    std::atomic<int> m_runningCalls = 0;
    ComPtr<IExtProgressBridge> m_bridge;
    ComPtr<IStream> m_stream;
    const ScriptedFile* m_file = nullptr;
    std::unordered_map<std::wstring_view, const ScriptedMember*> m_byKey;
    std::wstring m_selectedFolder;
    size_t m_nextFolder = 0;
    size_t m_nextMember = 0;
    std::vector<std::pair<std::wstring, HRESULT>> m_results;  ///< Those not yet asked for.
};

inline const std::wstring& KeyOf(const ScriptedMember& member)
{
    return member.key.empty() ? member.path : member.key;
}

/// Sets a text output.
inline HRESULT Give(BSTR* out, std::wstring_view text)
{
    *out = Bstr(text).Detach();
    return S_OK;
}

/// All the bytes of a stream.
std::string ReadWholeStream(IStream& stream);

}  // namespace pathmoor::test
