#include "common/cached_file_list.h"

#include <algorithm>

#include "common/guard.h"
#include "platform/clock.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"CachedFileList";
constexpr int64_t kStoredSizeLimit = int64_t{50} * 1024 * 1024;
constexpr Milliseconds kBusyTimeout(1000);
constexpr Milliseconds kBusyPause(50);

}  // namespace

HRESULT CCachedFileList::AddItem(uint32_t id, const Ptr<ICachedTempFile>& file)
{
    return Guarded(kSource, [&] {
        std::optional<CItemLock> lock(m_mutex);
        m_entries.push_back({file, nullptr, id});
        const bool hasStore = m_store != nullptr;
        lock.reset();
        return hasStore ? ThrowIfFailed(WriteCache(), L"Writing cache to db") : S_OK;
    });
}

HRESULT CCachedFileList::RestoreItem(uint32_t id, Ptr<ICachedTempFile>& file)
{
    return Guarded(kSource, [&] {
        const std::optional<CTempCache> entry = Find(id);
        if (!entry) {
            return S_OK;
        }
        if (entry->file) {
            file = entry->file;
            return S_OK;
        }
        if (!entry->handle) {
            ThrowFailure(Result::kInvalidData, L"Finding cache item to restore");
        }
        return ThrowIfFailed(entry->handle->RestoreFile(file), L"Restoring temp file from cache");
    });
}

HRESULT CCachedFileList::SetCacheStore(const Ptr<ITempCacheStore>& store)
{
    return Guarded(kSource, [&] {
        std::optional<CItemLock> lock(m_mutex);
        m_store = store;
        lock.reset();
        return ThrowIfFailed(WriteCache(), L"Writing temp cache to new db");
    });
}

std::optional<CCachedFileList::CTempCache> CCachedFileList::Find(uint32_t id) const
{
    const CItemLock lock(m_mutex);
    const auto entry = std::ranges::find(m_entries, id, &CTempCache::id);
    return entry == m_entries.end() ? std::nullopt : std::optional(*entry);
}

HRESULT CCachedFileList::WriteCache()
{
    const std::optional<Pass> pass = BeginPass();
    if (!pass) {
        return E_FAIL;
    }
    const HRESULT hr = Guarded(kSource, [&] { return StoreLiveFiles(*pass); });
    const CItemLock lock(m_mutex);
    m_busy = false;
    return hr;
}

std::optional<CCachedFileList::Pass> CCachedFileList::BeginPass()
{
    const Milliseconds deadline = Clock::Now() + kBusyTimeout;
    for (;; Clock::Sleep(kBusyPause)) {
        const CItemLock lock(m_mutex);
        if (!m_store) {
            return std::nullopt;
        }
        if (!m_busy) {
            Pass pass{m_entries, m_store};
            m_busy = true;
            return pass;
        }
        if (Clock::Now() >= deadline) {
            LogErrorMessage(Result::kCacheWriteTimeout, L"Waiting to write to cache timed-out.");
            return std::nullopt;
        }
    }
}

HRESULT CCachedFileList::StoreLiveFiles(const Pass& pass)
{
    HRESULT hr = S_OK;
    for (size_t i = 0; i < pass.entries.size(); ++i) {
        const CTempCache& entry = pass.entries[i];
        if (!entry.file || entry.file->GetSize() >= kStoredSizeLimit) {
            continue;
        }
        Ptr<ITempCacheHandle> handle;
        hr = pass.store->StoreFile(&m_ownerSerial, entry.id, entry.file->GetPath(), handle);
        ThrowIfFailed(hr, L"Caching file");
        const CItemLock lock(m_mutex);
        m_entries[i] = {nullptr, handle, entry.id};
    }
    return hr;
}

}  // namespace pathmoor
