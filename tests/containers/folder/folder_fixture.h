#pragma once

#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/com_ptr.h"
#include "support/monikers.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// A host, its log and an empty folder.
class FolderFixture : public testing::Test {
protected:
    Ptr<IContainer> Open(const std::wstring& path) const
    {
        return Resolve(*m_host.library, FolderMoniker(path));
    }

    /// The paths of the root's children. Those of containers end in a backslash.
    std::vector<std::wstring> ListRoot()
    {
        return PathsOf(m_host.List(Open(m_tree.Root())), m_tree.Root());
    }

    /// The root's child with that path.
    Ptr<IContainerItem> Find(const std::wstring& relative)
    {
        for (const auto& child : m_host.List(Open(m_tree.Root()))) {
            if (PathOf(child) == m_tree.Path(relative)) {
                return child;
            }
        }
        throw std::runtime_error("Not listed: " + testing::PrintToString(relative));
    }

    /// The files of the container and of all that it leads to. Throws when that has no end.
    ItemVector Walk(const Ptr<IContainer>& container, int levelsLeft = 30)
    {
        if (levelsLeft == 0) {
            throw std::runtime_error("The walk does not end");
        }
        ItemVector files;
        for (const auto& child : m_host.List(container)) {
            if (const auto sub = As<IContainer>(child)) {
                std::ranges::copy(Walk(sub, levelsLeft - 1), std::back_inserter(files));
            } else if (child->GetItemType() == ItemKind::kFile) {
                files.push_back(child);
            }
        }
        return files;
    }

    std::string Read(const Ptr<IContainerItem>& item) const
    {
        std::string content;
        EXPECT_EQ(ReadItem(Resolve(*m_host.library, item->GetMoniker()), item, content), S_OK);
        return content;
    }

    /// The content of every file below `root`, each found again from its stored moniker and key.
    std::vector<std::string> ReadAllAfterStoring(const std::wstring& root)
    {
        std::vector<std::string> contents;
        for (const auto& found : Walk(Open(root))) {
            Ptr<IContainer> container;
            Ptr<IContainerItem> item;
            const HRESULT hr = m_host.library->GetItem(
                ThroughXml(found->GetMoniker()), As<IContainerItemAttributes>(found)->GetKey(),
                nullptr, container, item);
            EXPECT_EQ(hr, S_OK) << PathOf(found);
            contents.push_back(SUCCEEDED(hr) ? Read(item) : "");
        }
        return contents;
    }

    const CComApartment m_apartment;
    CTestLog m_log;
    CTempTree m_tree;
    CTestHost m_host;
};

}  // namespace pathmoor::test
