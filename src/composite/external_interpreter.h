#pragma once

#include <span>
#include <string_view>

#include "composite/composite_interpreter.h"
#include "composite/composite_progress.h"
#include "pathmoor/extension.h"

namespace pathmoor {

/// The adapter between the composite containers and an extension. It converts texts and dates, and
/// picks for each task the best interface that the extension offers.
class CExternalCompositeInterpreter final : public ICompositeInterpreter,
                                            public IProgressPublisher {
public:
    explicit CExternalCompositeInterpreter(ComPtr<IExtCompositeInterpreter> extension);
    CExternalCompositeInterpreter(const CExternalCompositeInterpreter&) = delete;
    CExternalCompositeInterpreter& operator=(const CExternalCompositeInterpreter&) = delete;
    /// Closes, whether or not that has been done.
    ~CExternalCompositeInterpreter() override;

    HRESULT Reset(void* reserved) override { return m_extension->Reset(reserved); }
    HRESULT GetNextItem(Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetItemInfo(const std::wstring& key,
                        Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetRootKey(const std::wstring& key, std::wstring& rootKey) override;
    HRESULT Open(const Ptr<IAccessToken>& token, const Ptr<IContainerItem>& item) override;
    HRESULT Close() override;
    HRESULT ExtractFiles(const ExtractFileVector& files, ITokenExtractParms* parms,
                         const Ptr<CQVCriticalSection>& lock, IWorkProgress* progress) override;
    bool HasFolders() const override { return static_cast<bool>(m_folders); }
    HRESULT GetNextFolder(std::wstring& name, std::wstring& key) override;
    HRESULT SelectFolder(const std::wstring& key) override;
    bool IsFolder(const std::wstring& key) override;

    void SetObserver(IWorkProgress* observer) override { m_progress->SetDefaultObserver(observer); }

private:
    using Files = std::span<const Ptr<IExtractFile>>;

    static constexpr std::wstring_view kSource = L"ExternalCompositeInterpreter";

    void DescribeContainer(const IAccessToken& token, const IContainerItem* item);
    void ConnectProgress();
    static HRESULT OpenArchiveFromToken(IExtCompositeStreamOpen& opener, IAccessToken& token);

    HRESULT ExtractBatch(Files files);
    /// `done` members of the request have been dealt with before these.
    HRESULT ExtractSingly(Files files, int64_t done, ITokenExtractParms& parms,
                          const Ptr<CQVCriticalSection>& lock);
    HRESULT ExtractMember(IExtractFile& file, ITokenExtractParms& parms,
                          const Ptr<CQVCriticalSection>& lock);
    HRESULT ExtractToMemory(IExtractFile& file);
    HRESULT ExtractToStream(IExtractFile& file, const Ptr<CQVCriticalSection>& lock);
    HRESULT ExtractToFile(IExtractFile& file);

    /// Shared with the bridge. It stands first, so that it outlives the extension's last release.
    Ptr<CCompositeProgress> m_progress;
    ComPtr<IExtCompositeInterpreter> m_extension;
    // Each of these is empty when the extension does not offer it.
    ComPtr<IExtCompositeName> m_compositeName;
    ComPtr<IExtCompositeBatchExtract> m_batchExtract;
    ComPtr<IExtCompositeFolders> m_folders;
    ComPtr<IExtCompositeItemInfo> m_itemInfo;
    ComPtr<IExtCompositeStreamExtract> m_streamExtract;
    ComPtr<IExtCompositeSubItems> m_subItems;
    ComPtr<IExtProgressBridge> m_progressBridge;
};

/// The maker of adapters. They are not cacheable: each file gets an extension object of its own.
class CExternalCompositeInterpreterFactory {
public:
    static Ptr<ICompositeInterpreter> Create(const ComPtr<IExtCompositeInterpreter>& extension);
};

}  // namespace pathmoor
