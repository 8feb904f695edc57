#pragma once

// A moniker is resolved entry by entry, each container under the one before. Every step is cached
// under the moniker up to there, so the next moniker with the same start finds its folders,
// archives and devices already open.

#include <list>
#include <string_view>

#include "common/guard.h"
#include "frame/container_cache.h"
#include "pathmoor/container_factory.h"
#include "pathmoor/lock.h"

namespace pathmoor {

class CCompositeInterpreterFactory;

class CContainerFactory final : public IContainerFactory {
public:
    /// Without interpreters, and so unable to open any composite file.
    CContainerFactory();
    explicit CContainerFactory(Ptr<CCompositeInterpreterFactory> interpreters);

    HRESULT CreateItem(const Ptr<IMoniker>& moniker, uint32_t kind,
                       const Ptr<IContainerItemAttributes>& attributes, const Ptr<ILineList>& lines,
                       Ptr<IContainerItem>& item) override;
    HRESULT CreateItemFromData(const Ptr<IMoniker>& moniker, uint32_t kind,
                               const std::wstring& name, const std::wstring& key, uint64_t size,
                               FILETIME modified, FILETIME accessed, FILETIME created,
                               DWORD fileAttributes, const std::wstring& extraInfo,
                               const Ptr<ILineList>& lines, const Ptr<IResultSource>& source,
                               Ptr<IContainerItem>& item) override;
    HRESULT GetItem(const Ptr<IMoniker>& moniker, const std::wstring& key,
                    Ptr<IContainer>& container, Ptr<IContainerItem>& item,
                    IWorkProgress* progress) override;
    HRESULT GetItemForPath(const std::wstring& path, Ptr<IContainerItem>& item) override;
    HRESULT GetContainerForPath(const std::wstring& path, Ptr<IContainer>& container) override;
    HRESULT GetContainer(const Ptr<IMoniker>& moniker, Ptr<IContainer>& container,
                         IWorkProgress* progress) override;

    /// Resolves at most the first `count` entries. A failure leaves `container` as it is.
    HRESULT ResolveMoniker(const IMoniker& moniker, Ptr<IContainer>& container,
                           IWorkProgress* progress, int32_t count);

    /// Never null.
    const Ptr<CCompositeInterpreterFactory>& GetInterpreterFactory() const
    {
        return m_interpreterFactory;
    }

    /// Forgets the containers that nobody has asked for in five minutes. The factory never does so
    /// by itself.
    void PurgeExpiredEntries();

private:
    static constexpr std::wstring_view kSource = L"ContainerFactory";

    /// The container as a `Kind`. Monikers come from the host's stored data, so it may be null or
    /// of another kind, which fails the step.
    template <class Kind = IContainer>
    static Kind& RequireContainer(const Ptr<IContainer>& container, int32_t line = __builtin_LINE())
    {
        auto* required = dynamic_cast<Kind*>(container.get());
        if (!required) {
            ThrowFailure(Result::kNoParentContainer, L"Checking parent container", line);
        }
        return *required;
    }

    static Ptr<IContainer> CreateFolderForEntry(const Ptr<IContainer>& parent,
                                                const IMonikerEntry& entry);
    static Ptr<IContainer> CreateDeviceForEntry(const Ptr<IContainer>& parent,
                                                const IMonikerEntry& entry,
                                                IWorkProgress* progress);

    /// The moniker's entry, which is new and empty when there was none. The caller holds m_lock.
    Ptr<CContainerCache> LookupCacheEntry(const IMoniker& moniker);
    /// `parent` is null for a moniker's first entry. The caller holds m_lock.
    HRESULT CreateContainerForEntry(const Ptr<IContainer>& parent, const Ptr<IMonikerEntry>& entry,
                                    Ptr<IContainer>& container, IWorkProgress* progress);

    const Ptr<CCompositeInterpreterFactory> m_interpreterFactory;
    /// Held for a whole resolution, the opening of archives and devices included.
    CQVCriticalSection m_lock;
    std::list<Ptr<CContainerCache>> m_cache;  ///< The last used first. Guarded by m_lock.
};

}  // namespace pathmoor
