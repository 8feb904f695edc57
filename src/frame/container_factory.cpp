// Monikers become containers, through the cache.

#include "frame/container_factory.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/progress_helper.h"
#include "composite/composite_folder.h"
#include "composite/interpreter_factory.h"
#include "containers/device/container_portable_device.h"
#include "containers/folder/container_dir.h"
#include "containers/folder/container_shortcut.h"
#include "containers/moniker.h"
#include "containers/shell/container_shell_folder.h"

namespace pathmoor {
namespace {

constexpr size_t kMaxCacheEntries = 100;
constexpr Milliseconds kCacheExpiry = std::chrono::minutes(5);

}  // namespace

CContainerFactory::CContainerFactory()
    : CContainerFactory(boost::make_shared<CCompositeInterpreterFactory>())
{}

CContainerFactory::CContainerFactory(Ptr<CCompositeInterpreterFactory> interpreters)
    : m_interpreterFactory(std::move(interpreters))
{}

HRESULT CContainerFactory::GetContainerForPath(const std::wstring& path, Ptr<IContainer>& container)
{
    // Asked for by its moniker, the folder is shared with the monikers that name it.
    CMoniker moniker;
    moniker.AddPathEntry(MonikerEntryType::kFolder, path);

    const CAutoLock lock(m_lock);
    const Ptr<CContainerCache> cached = LookupCacheEntry(moniker);
    if (!cached->GetContainer()) {
        cached->SetContainer(CreateRootDirContainer(path));
    }
    container = cached->GetContainer();
    return S_OK;
}

HRESULT CContainerFactory::GetContainer(const Ptr<IMoniker>& moniker, Ptr<IContainer>& container,
                                        IWorkProgress* progress)
{
    return ResolveMoniker(*moniker, container, progress, moniker->GetCount());
}

// Walks from the first entry, with `partial` growing by one entry a round and `current` serving as
// the parent of the next. For a folder, an archive in it and a folder inside that, the cache is
// asked for the first entry, then the first two, then all three, and just the steps it lacks are
// created.
HRESULT CContainerFactory::ResolveMoniker(const IMoniker& moniker, Ptr<IContainer>& container,
                                          IWorkProgress* progress, int32_t count)
{
    return Guarded(kSource, [&] {
        const CAutoLock lock(m_lock);
        CMoniker partial;
        Ptr<IContainer> current;
        HRESULT result = S_OK;
        // A count above the moniker's length is cut to it. With nothing to walk, `current` stays
        // null and the call still succeeds, so a caller that needs a container has to test for
        // null, as GetItem does.
        for (int32_t i = 0; i < std::min(count, moniker.GetCount()); ++i) {
            const Ptr<IMonikerEntry> entry = moniker.GetEntry(i);
            partial.AppendEntry(entry);
            const Ptr<CContainerCache> cached = LookupCacheEntry(partial);
            if (!cached->GetContainer()) {
                Ptr<IContainer> created;
                // Keeps the code of the last step that had to be created. Steps found in the cache
                // don't touch it, so a walk answered by the cache alone returns S_OK.
                result = ThrowIfFailed(CreateContainerForEntry(current, entry, created, progress),
                                       L"Creating container for moniker entry");
                // A step that succeeds without giving a container has to fail before SetContainer.
                // The cache entry then stays empty, and the next request for it tries again.
                RequireContainer(created);
                cached->SetContainer(std::move(created));
            }
            current = cached->GetContainer();
        }
        container = std::move(current);
        return result;
    });
}

// Shortcuts and composite folders throw when `parent` is null, while folders and devices take null
// to mean a root. The guard turns a throw into a code, which ResolveMoniker throws again.
HRESULT CContainerFactory::CreateContainerForEntry(const Ptr<IContainer>& parent,
                                                   const Ptr<IMonikerEntry>& entry,
                                                   Ptr<IContainer>& container,
                                                   IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        switch (entry->GetType()) {
        case MonikerEntryType::kFolder:
            container = CreateFolderForEntry(parent, *entry);
            return S_OK;
        case MonikerEntryType::kShortcut:
            container =
                CreateShortCutContainer(RequireContainer(parent).GetSelf(), entry->GetText());
            return S_OK;
        case MonikerEntryType::kComposite:
            return ThrowIfFailed(GetInterpreterFactory()->OpenContainerWithInterpreter(
                                     container, entry, nullptr, parent, progress),
                                 L"Getting composite container");
        case MonikerEntryType::kCompositeFolder:
            container = RequireContainer<CContainerCompositeFolder>(parent).CreateSubFolder(entry);
            return S_OK;
        case MonikerEntryType::kShellFolder:
            // The parent isn't passed on, so the entry alone has to identify the shell folder,
            // wherever in the moniker it stands.
            return ThrowIfFailed(CreateRootShellFolderFromEntry(*entry, container),
                                 L"Creating root shell item");
        case MonikerEntryType::kPortableDevice:
            container = CreateDeviceForEntry(parent, *entry, progress);
            return S_OK;
        case MonikerEntryType::kNoContainer:
            break;
        }
        ThrowFailure(Result::kInvalidData, L"Checking moniker entry type");
    });
}

// Null is handled first, because RequireContainer would reject it. With the entries "C:\Work" and
// "Reports", the first has no parent and becomes a root folder; the second finds that folder as
// its parent and becomes a subfolder of it.
Ptr<IContainer> CContainerFactory::CreateFolderForEntry(const Ptr<IContainer>& parent,
                                                        const IMonikerEntry& entry)
{
    if (!parent) {
        return CreateRootDirContainer(entry.GetText());
    }
    if (auto* shortcut = dynamic_cast<CContainerShortCut*>(parent.get())) {
        return CreateTargetDirContainer(*shortcut, entry.GetText());
    }
    return CreateSubDirContainer(RequireContainer<CContainerDir>(parent), entry.GetText());
}

Ptr<IContainer> CContainerFactory::CreateDeviceForEntry(const Ptr<IContainer>& parent,
                                                        const IMonikerEntry& entry,
                                                        IWorkProgress* progress)
{
    CProgressHelper cancel(progress);
    Ptr<IContainer> container;
    if (parent) {
        const auto& device = RequireContainer<CContainerPortableDevice>(parent);
        ThrowIfFailed(CreateSubFolderFromEntry(device, entry, container, &cancel),
                      L"Creating sub device folder");
    } else {
        ThrowIfFailed(CreateDeviceRootFromEntry(entry, container, &cancel),
                      L"Creating portable device item");
    }
    return container;
}

Ptr<CContainerCache> CContainerFactory::LookupCacheEntry(const IMoniker& moniker)
{
    std::wstring textKey = moniker.GetTextKey();
    const auto found = std::ranges::find_if(
        m_cache, [&](const auto& cached) { return cached->Matches(moniker, textKey); });
    if (found != m_cache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, found);
    } else {
        m_cache.push_front(
            boost::make_shared<CContainerCache>(CCacheKey(moniker, std::move(textKey))));
    }
    // A call adds at most one entry, so dropping one is enough: 101 goes back to 100. The entry
    // being returned stands at the front and can't be the one dropped.
    if (m_cache.size() > kMaxCacheEntries) {
        m_cache.pop_back();
    }
    // Stamping the entry that was just put in front keeps the list sorted by last use, which
    // PurgeExpiredEntries relies on.
    m_cache.front()->MarkUsed();
    return m_cache.front();
}

void CContainerFactory::PurgeExpiredEntries()
{
    // Declared before the lock, so that their archives are closed after it is let go.
    std::list<Ptr<CContainerCache>> expired;
    const CAutoLock lock(m_lock);
    const Milliseconds now = Clock::Now();
    // Stops at the first entry that is young enough: with ages of 1, 4, 6 and 9 minutes the last
    // two go, and exactly five minutes stays. A walk looks up the shorter start first, so a folder
    // lies behind what is under it and can expire alone; a later walk makes it anew but still
    // takes the deeper step from the cache.
    while (!m_cache.empty() && now - m_cache.back()->GetLastUse() > kCacheExpiry) {
        expired.splice(expired.begin(), m_cache, std::prev(m_cache.end()));
    }
}

}  // namespace pathmoor
