#include "support/items.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pathmoor::test {
namespace {

void NarrowUtf16(std::string& content)
{
    if (content.starts_with("\xFF\xFE")) {
        content.erase(0, 2);
        std::erase(content, '\0');
    }
}

}  // namespace

void CTestList::AddContainerItem(IContainer* /*container*/, const Ptr<IContainerItem>& item)
{
    AddItem(item);
}

void CTestList::AddItem(const Ptr<IContainerItem>& item)
{
    const std::lock_guard lock(m_mutex);
    m_items.push_back(item);
}

void CTestList::Clear()
{
    ItemVector released;
    const std::lock_guard lock(m_mutex);
    released.swap(m_items);
}

int32_t CTestList::GetCount() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int32_t>(m_items.size());
}

Ptr<IContainerItem> CTestList::GetAt(int32_t index) const
{
    const std::lock_guard lock(m_mutex);
    return m_items.at(index);
}

void CTestList::ReleaseAt(int32_t index)
{
    Ptr<IContainerItem> released;
    const std::lock_guard lock(m_mutex);
    released.swap(m_items.at(index));
}

ItemVector CTestList::Items() const
{
    const std::lock_guard lock(m_mutex);
    return m_items;
}

std::wstring PathOf(const Ptr<IContainerItem>& item)
{
    if (const auto container = As<IContainer>(item)) {
        return container->GetMoniker()->GetDisplayPath();
    }
    const Ptr<IMoniker> moniker = item->GetMoniker();
    return (moniker ? moniker->GetDisplayPath() : L"") +
           As<IContainerItemAttributes>(item)->GetName();
}

std::vector<std::wstring> PathsOf(const ItemVector& items, const std::wstring& root)
{
    std::vector<std::wstring> paths;
    for (const auto& item : items) {
        const std::wstring path = PathOf(item);
        const bool isBelow = !root.empty() && path.starts_with(root + L'\\');
        paths.push_back(isBelow ? path.substr(root.size() + 1) : path);
    }
    std::ranges::sort(paths);
    return paths;
}

HRESULT ReadToken(IAccessToken& token, std::string& content)
{
    Ptr<IQVStream> stream;
    HRESULT hr = FAILED(token.GetStatus()) ? token.GetStatus() : token.GetStream(stream);
    if (FAILED(hr)) {
        return hr;
    }
    stream->Seek(0, SeekOrigin::kStart, nullptr);
    content.clear();
    std::array<char, 4096> block{};
    uint32_t read = 0;
    while (SUCCEEDED(hr = stream->Read(block.data(), block.size(), &read)) && read > 0) {
        content.append(block.data(), read);
    }
    return FAILED(hr) ? hr : S_OK;
}

HRESULT ReadItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                 std::string& content)
{
    Ptr<IAccessToken> token = As<ITokenizableItem>(item)->GetAccessToken();
    if (!token) {
        TestExtractParms parms;
        const HRESULT hr = container->GetAccessToken(item, &token, &parms, nullptr);
        if (FAILED(hr)) {
            return hr;
        }
    }
    const HRESULT hr = ReadToken(*token, content);
    NarrowUtf16(content);
    return hr;
}

}  // namespace pathmoor::test
