/*
 * Answers the host's calls by passing them to the interpreter factory, the shared container
 * factory or a search. The interpreter factory lives as long as the entry object and is given to
 * every container factory made here, so an interpreter registered later is known there too. Calls
 * for containers go through GetSharedContainerFactory, which makes the factory when there is none
 * and clears out old cache entries first.
 */
#include "frame/lib_data.h"

#include <boost/make_shared.hpp>

#include "frame/container_factory.h"
#include "frame/startup.h"
#include "search/search_func.h"

namespace pathmoor {
namespace {

/// How many entries from the start are folders and shortcuts.
int32_t CountFileSystemEntries(const IMoniker& moniker)
{
    int32_t count = 0;
    for (; count < moniker.GetCount(); ++count) {
        const MonikerEntryType type = moniker.GetEntry(count)->GetType();
        if (type != MonikerEntryType::kFolder && type != MonikerEntryType::kShortcut) {
            // Folders after this point don't count: folder, shortcut, composite, folder gives 2.
            break;
        }
    }
    return count;
}

}  // namespace

HRESULT CPathmoorLibData::OpenComposite(Ptr<IContainer>& container, const Ptr<IMonikerEntry>& entry,
                                        const Ptr<IContainer>& parent,
                                        const Ptr<IContainerItemAttributes>& attributes,
                                        IWorkProgress* progress)
{
    // Bypasses the container factory, so this call puts no entry for the container in its cache.
    return m_interpreterFactory->OpenContainerWithInterpreter(container, entry, attributes, parent,
                                                              progress);
}

HRESULT CPathmoorLibData::RegisterInterpreter(const Ptr<IInterpreterDescriptor>& descriptor)
{
    return m_interpreterFactory->RegisterInterpreter(descriptor);
}

HRESULT CPathmoorLibData::GetContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                                       Ptr<IContainer>& container)
{
    return GetSharedContainerFactory()->GetContainer(moniker, container, progress);
}

HRESULT CPathmoorLibData::GetItem(const Ptr<IMoniker>& moniker, const std::wstring& key,
                                  IWorkProgress* progress, Ptr<IContainer>& container,
                                  Ptr<IContainerItem>& item)
{
    return GetSharedContainerFactory()->GetItem(moniker, key, container, item, progress);
}

HRESULT CPathmoorLibData::GetFileSystemContainer(const Ptr<IMoniker>& moniker,
                                                 IWorkProgress* progress,
                                                 Ptr<IContainer>& container, uint32_t& lastIndex)
{
    const int32_t count = CountFileSystemEntries(*moniker);
    if (count == 0) {
        // A success code, though `container` and `lastIndex` are left untouched, so the caller has
        // to check for S_FALSE before using them.
        return S_FALSE;
    }
    // The count is at least 1 here, so the subtraction can't wrap; two entries give index 1. The
    // index is set before the walk, and so even when that fails.
    lastIndex = static_cast<uint32_t>(count - 1);
    return GetSharedContainerFactory()->ResolveMoniker(*moniker, container, progress, count);
}

HRESULT CPathmoorLibData::Search(IContainerItemList* results, IResultMgr* manager,
                                 ISearchSettings* settings, IRunningStatus* status)
{
    // shared_from_this needs the object to be owned by a shared pointer, as InitPathmoorData makes
    // it.
    return CSearchFunc().Search(results, manager, shared_from_this(), settings, status);
}

HRESULT CPathmoorLibData::SearchItemList(IContainerItemTraversableList* items,
                                         IContainerItemList* results, IResultMgr* manager,
                                         ISearchSettings* settings, IWorkProgress* progress)
{
    return CSearchFunc().SearchItemList(items, results, manager, shared_from_this(), settings,
                                        progress);
}

HRESULT CPathmoorLibData::IsPathInScope(IResultMgr* manager, const std::wstring& path,
                                        IRunningStatus* status)
{
    if (!m_scopeSearch) {
        m_scopeSearch = boost::make_shared<CSearchFunc>();
    }
    return m_scopeSearch->IsPathInScope(manager, path, status);
}

bool CPathmoorLibData::IsComposite(const std::wstring& path, const std::wstring& location)
{
    return m_interpreterFactory->FindInterpreterCandidates(path, location, nullptr) > 0;
}

bool CPathmoorLibData::HasTextInterpreter(const std::wstring& path)
{
    return m_interpreterFactory->HasTextInterpreter(path);
}

bool CPathmoorLibData::IsTextSearchable(const std::wstring& path)
{
    return m_interpreterFactory->IsTextSearchable(path);
}

void CPathmoorLibData::ResetContainerFactory()
{
    // Declared before the lock, so that the cached archives are closed after it is let go.
    Ptr<CContainerFactory> old;
    const CAutoLock lock(GetFactoryLock());
    // Leaves the member null, so the next request makes a factory with an empty cache. Registered
    // interpreters stay.
    old.swap(m_containerFactory);
}

Ptr<CContainerFactory> CPathmoorLibData::GetSharedContainerFactory()
{
    CAutoLock lock(GetFactoryLock());
    if (!m_containerFactory) {
        m_containerFactory = boost::make_shared<CContainerFactory>(m_interpreterFactory);
    }
    // Copied under the lock, because a reset may clear the member as soon as it is released.
    Ptr<CContainerFactory> factory = m_containerFactory;
    // Purging waits for a running resolution, which may itself come back here.
    lock.Unlock();
    // Runs before the request is served, so a container left alone for six minutes is dropped from
    // the cache and made again, even if it is the one being asked for.
    factory->PurgeExpiredEntries();
    return factory;
}

}  // namespace pathmoor
