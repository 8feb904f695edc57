#include "support/monikers.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace pathmoor::test {

Ptr<IMoniker> MonikerOf(const std::vector<TestEntry>& entries)
{
    Ptr<IMoniker> moniker = PATHMOORLIB::CreateMoniker();
    for (const TestEntry& entry : entries) {
        moniker->AddEntry(entry.type, entry.text, entry.key);
    }
    return moniker;
}

Ptr<IMoniker> FolderMoniker(const std::wstring& path)
{
    return MonikerOf({{MonikerEntryType::kFolder, path}});
}

Ptr<IMoniker> ThroughXml(const Ptr<IMoniker>& moniker)
{
    Ptr<IMoniker> parsed = PATHMOORLIB::CreateMoniker();
    EXPECT_EQ(parsed->ParseXmlText(moniker->GetXml()), S_OK);
    return parsed;
}

Ptr<IContainerItem> ThroughStore(const Ptr<IContainerItem>& item)
{
    const auto& data = dynamic_cast<const IContainerItemAttributes&>(*item);
    Ptr<IContainerItem> rebuilt;
    EXPECT_EQ(
        PATHMOORLIB::CreateContainerFactory()->CreateItemFromData(
            ThroughXml(item->GetMoniker()), item->GetItemType(), data.GetName(), data.GetKey(),
            data.GetSize(), data.GetModifiedTime(), data.GetAccessedTime(), data.GetCreatedTime(),
            data.GetFileAttributes(), data.GetExtraInfo(), nullptr, nullptr, rebuilt),
        S_OK);
    return rebuilt;
}

Ptr<IContainer> Resolve(IPathmoorLibData& library, const Ptr<IMoniker>& moniker)
{
    Ptr<IContainer> container;
    if (FAILED(library.GetContainer(moniker, nullptr, container)) || !container) {
        throw std::runtime_error("No container for " + testing::PrintToString(moniker->GetXml()));
    }
    return container;
}

}  // namespace pathmoor::test
