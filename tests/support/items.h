#pragma once

// Collecting items, and reading them as a host does.

#include <mutex>
#include <string>

#include "pathmoor/container.h"

namespace pathmoor::test {

/// A list that any thread may use.
class CTestList final : public IContainerItemList, public IContainerItemTraversableList {
public:
    explicit CTestList(ItemVector items = {}) : m_items(std::move(items)) {}

    void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) override;
    void AddItem(const Ptr<IContainerItem>& item) override;
    void Clear() override;
    int32_t GetCount() const override;
    Ptr<IContainerItem> GetAt(int32_t index) const override;
    void ReleaseAt(int32_t index) override;

    ItemVector Items() const;

private:
    mutable std::mutex m_mutex;
    ItemVector m_items;  ///< Guarded by m_mutex.
};

struct TestExtractParms final : ITokenExtractParms {
    bool IsFileRequired() const override { return fileRequired; }
    bool IsSubItemTokenShared() const override { return subItemTokenShared; }
    bool IsContinueOnError() const override { return continueOnError; }
    bool IsStreamAllowed() const override { return streamAllowed; }

    bool fileRequired = false;
    bool subItemTokenShared = false;
    bool continueOnError = false;
    bool streamAllowed = false;
};

/// Another of the object's interfaces; null when it is not offered.
template <class Interface, class Object>
Ptr<Interface> As(const Ptr<Object>& object)
{
    return boost::dynamic_pointer_cast<Interface>(object);
}

/// The display path of an item or, ending in a backslash, of a container. An item without a moniker
/// has its name alone.
std::wstring PathOf(const Ptr<IContainerItem>& item);

/// The sorted paths of the items; those below `root` are given from there.
std::vector<std::wstring> PathsOf(const ItemVector& items, const std::wstring& root = L"");

/// All the bytes behind a token.
HRESULT ReadToken(IAccessToken& token, std::string& content);

/// The content of an item, through the token that it has or that `container` makes. Extracted text
/// comes as its ASCII characters.
HRESULT ReadItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                 std::string& content);

}  // namespace pathmoor::test
