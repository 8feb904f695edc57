#include "containers/shell/shell_func.h"

#include <algorithm>
#include <span>

#include "common/guard.h"
#include "containers/out_batch.h"
#include "platform/com_values.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"shellfunc";
constexpr ULONG kItemsPerBatch = 10;

HRESULT FindChildShellItem(IShellItem& parent, const std::wstring& name, ComPtr<IShellItem>& item)
{
    return Guarded(kSource, [&] {
        item = nullptr;
        const HRESULT hr = VisitShellItems(*BindToChildren(parent), [&](IShellItem& child) {
            std::wstring childName;
            if (SUCCEEDED(GetShellItemName(child, childName)) && EqualsNoCase(childName, name)) {
                item = ComPtr<IShellItem>(&child);
            }
            return !item;
        });
        if (!item) {
            ThrowFailure(Result::kNotFound, L"Locating shell folder item");
        }
        return hr;
    });
}

}  // namespace

HRESULT GetShellItemDisplayName(IShellItem& item, SIGDN kind, std::wstring& name)
{
    TaskString text;
    const HRESULT hr = item.GetDisplayName(kind, text.Put());
    if (SUCCEEDED(hr)) {
        name = text.Text();
    }
    return hr;
}

HRESULT GetShellItemName(IShellItem& item, std::wstring& name)
{
    return GetShellItemDisplayName(item, SIGDN_PARENTRELATIVEFORADDRESSBAR, name);
}

HRESULT GetShellItemKey(IShellItem& item, std::wstring& name)
{
    return GetShellItemDisplayName(item, SIGDN_DESKTOPABSOLUTEPARSING, name);
}

HRESULT ParseShellItem(const std::wstring& key, ComPtr<IShellItem>& item)
{
    return SHCreateItemFromParsingName(key.c_str(), nullptr, IID_IShellItem, item.PutVoid());
}

ComPtr<IEnumShellItems> BindToChildren(IShellItem& folder)
{
    ComPtr<IEnumShellItems> children;
    ThrowIfFailed(
        folder.BindToHandler(nullptr, BHID_EnumItems, IID_IEnumShellItems, children.PutVoid()),
        L"Binding to enumeration ifc");
    return children;
}

HRESULT VisitShellItems(IEnumShellItems& items, const std::function<bool(IShellItem&)>& visit)
{
    const auto next = [&](std::span<IShellItem*> slots, ULONG& count) {
        return items.Next(kItemsPerBatch, slots.data(), &count);
    };
    for (COutBatch<ComReferenceTraits<IShellItem>, kItemsPerBatch> batch;;) {
        const HRESULT hr = batch.Fetch(next);
        if (batch.IsEmpty() ||
            !std::ranges::all_of(batch, [&](IShellItem* child) { return visit(*child); })) {
            return hr;
        }
    }
}

HRESULT GetShellItemUnderComputer(const std::wstring& name, ComPtr<IShellItem>& item)
{
    return Guarded(kSource, [&] {
        ComPtr<IShellItem> computer;
        ThrowIfFailed(SHGetKnownFolderItem(FOLDERID_ComputerFolder, KF_FLAG_DONT_VERIFY, nullptr,
                                           IID_IShellItem, computer.PutVoid()),
                      L"Getting computer folder");
        return ThrowIfFailed(FindChildShellItem(*computer, name, item),
                             L"Getting shell item from root folder");
    });
}

}  // namespace pathmoor
