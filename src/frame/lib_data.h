#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>

#include "composite/interpreter_factory.h"
#include "pathmoor/library.h"

/// What the application offers for its own protection. The library has nothing to do for it.
class IAppSecurity {
public:
    virtual ~IAppSecurity() = default;
    virtual void ReservedA() = 0;
    virtual void ReservedB() = 0;
};

namespace pathmoor {

class CContainerFactory;
class CSearchFunc;

/// The entry object. It owns what its operations share, and hands each on to whoever does the work.
class CPathmoorLibData final : public IPathmoorLibData,
                               public IAppSecurity,
                               public boost::enable_shared_from_this<CPathmoorLibData> {
public:
    HRESULT OpenComposite(Ptr<IContainer>& container, const Ptr<IMonikerEntry>& entry,
                          const Ptr<IContainer>& parent,
                          const Ptr<IContainerItemAttributes>& attributes,
                          IWorkProgress* progress) override;
    HRESULT RegisterInterpreter(const Ptr<IInterpreterDescriptor>& descriptor) override;
    HRESULT GetContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                         Ptr<IContainer>& container) override;
    HRESULT GetItem(const Ptr<IMoniker>& moniker, const std::wstring& key, IWorkProgress* progress,
                    Ptr<IContainer>& container, Ptr<IContainerItem>& item) override;
    HRESULT GetFileSystemContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                                   Ptr<IContainer>& container, uint32_t& lastIndex) override;
    HRESULT Search(IContainerItemList* results, IResultMgr* manager, ISearchSettings* settings,
                   IRunningStatus* status) override;
    HRESULT SearchItemList(IContainerItemTraversableList* items, IContainerItemList* results,
                           IResultMgr* manager, ISearchSettings* settings,
                           IWorkProgress* progress) override;
    HRESULT IsPathInScope(IResultMgr* manager, const std::wstring& path,
                          IRunningStatus* status) override;
    bool IsComposite(const std::wstring& path, const std::wstring& location) override;
    bool HasTextInterpreter(const std::wstring& path) override;
    bool IsTextSearchable(const std::wstring& path) override;
    void ResetContainerFactory() override;

    void ReservedA() override {}
    void ReservedB() override {}

private:
    /// Makes the factory on first use. The caller's reference keeps it through a reset.
    Ptr<CContainerFactory> GetSharedContainerFactory();

    const Ptr<CCompositeInterpreterFactory> m_interpreterFactory =
        boost::make_shared<CCompositeInterpreterFactory>();
    Ptr<CContainerFactory> m_containerFactory;  ///< Guarded by GetFactoryLock().
    Ptr<CSearchFunc> m_scopeSearch;             ///< Keeps the lists of `IsPathInScope`.
};

}  // namespace pathmoor
