#pragma once

// Items that stand for no file, for the tests of the search's inside.

#include <boost/make_shared.hpp>

#include "containers/container_file.h"
#include "containers/item_attributes_base.h"
#include "containers/moniker.h"
#include "platform/file_time.h"

namespace pathmoor::test {

struct ItemFacts {
    std::wstring name{};
    std::wstring folder = L"C:\\";
    uint64_t size = 0;
    uint64_t ticks = 0;  ///< The time of the last change. The other two times run against it.
    int64_t blockKey = kNoBlockKey;
    bool isFolder = false;
};

/// Those of a member of a composite file when there is a block key, and else of a file on disk.
class CMadeUpAttributes final : public CItemAttributesBase {
public:
    explicit CMadeUpAttributes(const ItemFacts& facts) : m_facts(facts)
    {
        constexpr uint64_t kYear2100 = 157'469'184'000'000'000;
        m_name = facts.name;
        m_size = facts.size;
        m_modified = ToFileTime(facts.ticks);
        m_created = ToFileTime(kYear2100 - facts.ticks);
        m_accessed = m_created;
    }

    AccessType GetAccessType() const override
    {
        return m_facts.blockKey == kNoBlockKey ? AccessType::kOnDisk
                                               : AccessType::kThroughContainer;
    }

    bool IsFolder() const override { return m_facts.isFolder; }
    int64_t GetBlockKey() const override { return m_facts.blockKey; }
    std::wstring GetKey() const override { return m_name; }
    DWORD GetFileAttributes() const override { return 0; }
    std::wstring GetExtraInfo() const override { return {}; }
    Ptr<IContainerItemAttributes> Clone() const override
    {
        return boost::make_shared<CMadeUpAttributes>(*this);
    }
    uint64_t GetMemorySize() const override { return 0; }

private:
    ItemFacts m_facts;
};

inline Ptr<CContainerFile> MakeUpItem(const ItemFacts& facts)
{
    const auto moniker = boost::make_shared<CMoniker>();
    moniker->AddPathEntry(MonikerEntryType::kFolder, facts.folder);
    const auto attributes = boost::make_shared<CMadeUpAttributes>(facts);
    if (facts.isFolder) {
        return boost::make_shared<CContainerDirResult>(moniker, attributes);
    }
    return boost::make_shared<CContainerFile>(moniker, attributes);
}

}  // namespace pathmoor::test
