#pragma once

// Building monikers and resolving them, as a host does.

#include <string>
#include <vector>

#include "pathmoor/pathmoor.h"

namespace pathmoor::test {

struct TestEntry {
    MonikerEntryType type;
    std::wstring text;
    std::wstring key{};
};

Ptr<IMoniker> MonikerOf(const std::vector<TestEntry>& entries);
Ptr<IMoniker> FolderMoniker(const std::wstring& path);

/// The moniker as it comes back from a host's store.
Ptr<IMoniker> ThroughXml(const Ptr<IMoniker>& moniker);

/// The item as it comes back from a host's store: made anew from its moniker's XML and its data.
Ptr<IContainerItem> ThroughStore(const Ptr<IContainerItem>& item);

/// The moniker's container. Throws, which fails the test, when there is none.
Ptr<IContainer> Resolve(IPathmoorLibData& library, const Ptr<IMoniker>& moniker);

}  // namespace pathmoor::test
