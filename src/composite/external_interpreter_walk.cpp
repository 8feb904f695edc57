// The part of the adapter that walks and describes members and folders.

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "composite/composite_item_attributes.h"
#include "composite/external_interpreter.h"
#include "platform/com_values.h"
#include "platform/file_time.h"

namespace pathmoor {
namespace {

/// A member as an extension describes it.
struct MemberInfo {
    Bstr path;
    // The initial values stand for what the extension cannot tell: without the matching interface,
    // the accessed and created dates, the block key and the flags keep them.
    double size = 0;
    DATE modified = kNoDate;
    DATE accessed = kNoDate;
    DATE created = kNoDate;
    LONG blockKey = kNoBlockKey;
    ULONG flags = 0;
};

Ptr<IContainerItemAttributes> MakeAttributes(const MemberInfo& info, std::wstring key)
{
    // The conversion consults the time zone, and most members have a single date.
    const FILETIME modified = LocalDateToFileTime(info.modified);
    // A date equal to the modified one reuses its conversion. GetNextItem copies the modified date
    // over invalid ones, so a member with only that date costs one conversion instead of three.
    const auto convert = [&](DATE date) {
        return date == info.modified ? modified : LocalDateToFileTime(date);
    };
    return boost::make_shared<CCompositeItemAttributes>(
        info.path.Text(), std::move(key), info.size, modified, convert(info.accessed),
        convert(info.created), info.blockKey, info.flags);
}

}  // namespace

HRESULT CExternalCompositeInterpreter::GetNextItem(Ptr<IContainerItemAttributes>& attributes)
{
    return Guarded(kSource, [&] {
        MemberInfo info;
        Bstr key;
        // The richer interface is preferred because it also gives the accessed and created dates;
        // the basic call gives only the modified one.
        const HRESULT hr =
            m_itemInfo ? m_itemInfo->GetNextFileInfo(info.path.Put(), key.Put(), &info.size,
                                                     &info.modified, &info.accessed, &info.created)
                       : m_extension->GetNextFileInfo(info.path.Put(), key.Put(), &info.size,
                                                      &info.modified);
        // A failure throws. A success code other than S_OK ends the walk: it goes back to the
        // caller, and `attributes` stays as it was.
        if (ThrowIfFailed(hr, L"Getting next file info") != S_OK) {
            return hr;
        }
        // These two queries need the key, so they can only follow the call above. If either fails,
        // the whole item fails.
        if (m_batchExtract) {
            ThrowIfFailed(m_batchExtract->GetBlockKey(key.Get(), &info.blockKey),
                          L"Getting extended file info");
        }
        if (m_folders) {
            ThrowIfFailed(m_folders->GetItemFlags(key.Get(), &info.flags),
                          L"Getting extract to memory information");
        }
        // A date that is missing or invalid takes the modified date. After the basic call this
        // applies to both, since they still hold kNoDate.
        info.accessed = IsValidDate(info.accessed) ? info.accessed : info.modified;
        info.created = IsValidDate(info.created) ? info.created : info.modified;
        attributes = MakeAttributes(info, key.Text());
        return S_OK;
    });
}

HRESULT CExternalCompositeInterpreter::GetItemInfo(const std::wstring& key,
                                                   Ptr<IContainerItemAttributes>& attributes)
{
    return Guarded(kSource, [&] {
        // There is no other route here, unlike in GetNextItem: the basic interface is not asked
        // for a single key.
        if (!m_itemInfo) {
            ThrowFailure(Result::kMissingInterface, L"Looking for ifc 5");
        }
        MemberInfo info;
        const HRESULT hr =
            ThrowIfFailed(m_itemInfo->GetInfoForKey(Bstr(key).Get(), info.path.Put(), &info.size,
                                                    &info.modified, &info.accessed, &info.created),
                          L"Getting info for key");
        // Block key and flags are not queried on this route, so they stay kNoBlockKey and 0, and
        // the dates are converted as the extension gave them.
        attributes = MakeAttributes(info, key);
        return hr;
    });
}

HRESULT CExternalCompositeInterpreter::GetRootKey(const std::wstring& key, std::wstring& rootKey)
{
    return Guarded(kSource, [&] {
        if (!m_subItems) {
            ThrowFailure(Result::kNotSupported, L"Looking for sub item ifc on incorrect container");
        }
        Bstr root;
        const HRESULT hr =
            ThrowIfFailed(m_subItems->GetRootKey(Bstr(key).Get(), root.Put()), L"Getting root key");
        // Reached only on success, so `rootKey` is unchanged after a failure.
        rootKey = root.Text();
        return hr;
    });
}

// Precondition for this method, SelectFolder and IsFolder: HasFolders() is true, because they use
// `m_folders` without testing it.
HRESULT CExternalCompositeInterpreter::GetNextFolder(std::wstring& name, std::wstring& key)
{
    return Guarded(kSource, [&] {
        Bstr folderName;
        Bstr folderKey;
        const HRESULT hr = ThrowIfFailed(
            m_folders->GetNextFolder(folderName.Put(), folderKey.Put()), L"Getting next folder");
        // Other success codes leave `name` and `key` untouched, so the caller must check for S_OK
        // before using them.
        if (hr == S_OK) {
            name = folderName.Text();
            key = folderKey.Text();
        }
        return hr;
    });
}

HRESULT CExternalCompositeInterpreter::SelectFolder(const std::wstring& key)
{
    return m_folders->SelectFolder(Bstr(key).Get());
}

bool CExternalCompositeInterpreter::IsFolder(const std::wstring& key)
{
    ULONG flags = 0;
    const HRESULT hr = Guarded(kSource, [&] {
        return ThrowIfFailed(m_folders->GetItemFlags(Bstr(key).Get(), &flags), L"Get folder type");
    });
    // The return type has no room for an error, so a failed query counts as "not a folder". Only
    // the folder bit is tested, and other bits may be set beside it.
    return SUCCEEDED(hr) && (flags & CompositeItemFlags::kFolder) != 0;
}

}  // namespace pathmoor
