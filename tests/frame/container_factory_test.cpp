/*
 * Drives a container factory through its public interface and checks which containers it shares,
 * which it forgets, and how it fails. The fixture's helpers turn entries, paths or stored data
 * into factory calls, and a test log records the steps that failed. Containers are compared by
 * pointer, so equality means that the cache answered. The later tests build items, first from what
 * is on disk and then from stored values, which pass through the fixture's item member.
 */
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gmock/gmock.h>

#include "platform/file_time.h"
#include "support/items.h"
#include "support/monikers.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using enum MonikerEntryType;

// A line list with nothing in it. Its test compares the pointer that comes back, so the contents
// play no part.
class CNoLines final : public ILineList {
public:
    uint32_t GetCount() const override { return 0; }
    int32_t GetHitCount() const override { return 0; }
    uint64_t GetMemorySize() const override { return 0; }
    HRESULT Search(IUnknownIfc* /*argument*/, ILineSource* /*source*/) override { return S_OK; }
    void SetParentMutex(IParentMutex* /*item*/) override {}
};

class ContainerFactory : public testing::Test {
protected:
    // A failure is recorded without ending the test, so the caller may be handed null. An empty
    // moniker gives null with S_OK.
    Ptr<IContainer> Get(const std::vector<TestEntry>& entries) const
    {
        Ptr<IContainer> container;
        EXPECT_EQ(m_factory->GetContainer(MonikerOf(entries), container, nullptr), S_OK);
        return container;
    }

    Ptr<IContainer> GetForPath(const std::wstring& path) const
    {
        Ptr<IContainer> container;
        EXPECT_EQ(m_factory->GetContainerForPath(path, container), S_OK);
        return container;
    }

    // Number 7 stands for `C:\7`, so different numbers give different containers. A caller that
    // drops the result leaves the factory's cache as the holder.
    Ptr<IContainer> GetNumbered(int number) const
    {
        return Get({{kFolder, LR"(C:\)" + std::to_wstring(number)}});
    }

    // The size is 7 and the times are 1, 2 and 3 ticks, for modified, accessed and created in that
    // order. Three different values reveal a swapped pair. The new item lands in `m_item`.
    HRESULT Rebuild(const Ptr<IMoniker>& moniker, uint32_t kind, const std::wstring& extraInfo,
                    const Ptr<ILineList>& lines = nullptr)
    {
        return m_factory->CreateItemFromData(moniker, kind, L"name", L"key", 7, ToFileTime(1),
                                             ToFileTime(2), ToFileTime(3), FILE_ATTRIBUTE_HIDDEN,
                                             extraInfo, lines, nullptr, m_item);
    }

    CTestLog m_log;
    // GoogleTest builds a new fixture for each test, so each test starts with a factory of its own
    // and an empty cache.
    const Ptr<IContainerFactory> m_factory = PATHMOORLIB::CreateContainerFactory();
    Ptr<IContainerItem> m_item;
};

TEST_F(ContainerFactory, EverySpellingOfAFolderSharesOneContainer)
{
    const auto byPath = GetForPath(LR"(C:\Data)");
    EXPECT_EQ(Get({{kFolder, LR"(c:\data\)"}}), byPath);

    const auto bySteps = Get({{kFolder, LR"(C:\Data)"}, {kFolder, L"Sub"}});
    EXPECT_EQ(bySteps->GetMoniker()->GetPath(), LR"(C:\Data\Sub\)");
    EXPECT_EQ(Get({{kFolder, LR"(C:\Data\Sub)"}}), bySteps);
    EXPECT_EQ(GetForPath(LR"(C:\Data\Sub)"), bySteps);

    // The parent of the shortcut's container is the cached folder container itself, not an equal
    // copy.
    EXPECT_EQ(Get({{kFolder, LR"(C:\Data)"}, {kShortcut, L"a.lnk"}})->GetParent(), byPath);

    // The cache belongs to one factory and is not shared across the process. `byPath` is still
    // held here, so its address cannot be reused and the pointers can be compared.
    Ptr<IContainer> fromOther;
    PATHMOORLIB::CreateContainerFactory()->GetContainerForPath(LR"(C:\Data)", fromOther);
    EXPECT_NE(fromOther, byPath);
}

TEST_F(ContainerFactory, HundredAndFirstContainerPushesOutTheLeastRecentlyUsed)
{
    // Weak pointers let the test watch the containers without keeping them alive. Strong ones
    // would hide that the cache had let go.
    std::vector<boost::weak_ptr<IContainer>> made;
    for (int i = 0; i < 100; ++i) {
        made.emplace_back(GetNumbered(i));
    }
    // Asking for number 0 again makes it the most recently used, which leaves number 1 as the
    // oldest. Number 100 is then the 101st container and takes the place of number 1. Without this
    // use, number 0 would go instead.
    EXPECT_EQ(GetNumbered(0), made[0].lock());
    GetNumbered(100);

    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].expired(), i == 1) << i;
    }
}

TEST_F(ContainerFactory, MonikerThatCannotBeFollowedFailsAndLeavesTheOutput)
{
    const TestEntry folder{kFolder, LR"(C:\data)"};
    const std::wstring parentStep = L"Checking parent container";
    const std::wstring typeStep = L"Checking moniker entry type";
    // The parent step fails when an entry needs a container before it that is absent or of the
    // wrong kind: `docs` inside a composite cannot follow a plain folder. The type step fails for
    // entries that have a parent but can never be containers themselves.
    const struct {
        std::vector<TestEntry> entries;
        HRESULT result;
        std::wstring step;
    } cases[] = {
        {{{kComposite, L"a.zip"}}, Result::kNoParentContainer, parentStep},
        {{{kCompositeFolder, L"docs"}}, Result::kNoParentContainer, parentStep},
        {{{kShortcut, L"a.lnk"}}, Result::kNoParentContainer, parentStep},
        {{folder, {kCompositeFolder, L"docs"}}, Result::kNoParentContainer, parentStep},
        {{folder, {kPortableDevice, L"phone", L"id"}}, Result::kNoParentContainer, parentStep},
        {{folder, {kNoContainer, L"a.txt"}}, Result::kInvalidData, typeStep},
        {{folder, {MonikerEntryType{0}, L"a"}}, Result::kInvalidData, typeStep},
    };
    // Gives the output a known value that isn't null, so a failing call that cleared or replaced
    // it would be noticed. It also puts the folder in the cache.
    const auto before = Get({folder});
    for (const auto& [entries, result, step] : cases) {
        Ptr<IContainer> container = before;
        // The second try must not find the failed step in the cache.
        EXPECT_EQ(m_factory->GetContainer(MonikerOf(entries), container, nullptr), result);
        // Two tries must give two reports of the step. A count of one would mean that the first
        // failure had been remembered.
        EXPECT_EQ(m_factory->GetContainer(MonikerOf(entries), container, nullptr), result);
        EXPECT_EQ(container, before);
        EXPECT_EQ(m_log.Count(step), 2U) << MonikerOf(entries)->GetXml();
        EXPECT_EQ(m_log.Count(L"Creating container for moniker entry"), 2U);
        // Taking the reports empties the log, so the counts of the next case start from zero.
        m_log.reports.Take();
    }
}

TEST_F(ContainerFactory, EmptyMonikerHasNoContainerAndNoItems)
{
    EXPECT_EQ(Get({}), nullptr);
    Ptr<IContainer> container;
    // The same empty moniker that gives a null container with S_OK is an error here, because an
    // item needs a container to be in.
    EXPECT_EQ(m_factory->GetItem(MonikerOf({}), L"a", container, m_item, nullptr),
              Result::kNoParentContainer);
    EXPECT_EQ(m_log.Count(L"Checking parent container"), 1U);
}

TEST_F(ContainerFactory, ItemIsAFileOrAFoundFolderByWhatIsOnDisk)
{
    const CTempTree tree;
    tree.AddFile(LR"(sub\file)");
    Ptr<IContainer> container;
    const auto root = FolderMoniker(tree.Root());
    ASSERT_EQ(m_factory->GetItem(root, L"sub", container, m_item, nullptr), S_OK);
    EXPECT_EQ(m_item->GetItemType(), ItemKind::kFoundFolder);
    EXPECT_EQ(container, GetForPath(tree.Root()));
    EXPECT_EQ(m_factory->GetItem(root, L"gone", container, m_item, nullptr), E_FAIL);

    ASSERT_EQ(m_factory->GetItemForPath(tree.Path(L"sub"), m_item), S_OK);
    EXPECT_EQ(m_item->GetItemType(), ItemKind::kFoundFolder);
    ASSERT_EQ(m_factory->GetItemForPath(tree.Path(LR"(sub\file)"), m_item), S_OK);
    EXPECT_EQ(m_item->GetItemType(), ItemKind::kFile);
    EXPECT_EQ(PathOf(m_item), tree.Path(LR"(sub\file)"));
    Ptr<IResultMgr> manager;
    // An item found on disk has a result source, but that source has no result manager to hand
    // out.
    EXPECT_EQ(As<IContainerItemAttributes>(m_item)->GetResultSource()->GetResultMgr(manager),
              Result::kNotSupported);

    EXPECT_EQ(m_factory->GetItemForPath(tree.Path(L"gone"), m_item), E_FAIL);
    // Two lookups of `gone` have failed by now, one through the container and one by path, yet
    // this step is reported once.
    EXPECT_EQ(m_log.Count(L"Attempting to load file data"), 1U);
}

TEST_F(ContainerFactory, StoredItemComesBackWithItsDataAndItsLines)
{
    const auto lines = boost::make_shared<CNoLines>();
    ASSERT_EQ(Rebuild(FolderMoniker(L"C:"), ItemKind::kFile, L"00000000", lines), S_OK);

    const auto attributes = As<IContainerItemAttributes>(m_item);
    // In a file system folder the name serves as the key, and the `key` that Rebuild passes in is
    // dropped. Shell folders and devices differ, as the next test shows.
    EXPECT_EQ(attributes->GetKey(), L"name");
    EXPECT_EQ(attributes->GetSize(), 7U);
    EXPECT_EQ(ToTicks(attributes->GetModifiedTime()), 1U);
    EXPECT_EQ(ToTicks(attributes->GetAccessedTime()), 2U);
    EXPECT_EQ(ToTicks(attributes->GetCreatedTime()), 3U);
    EXPECT_EQ(attributes->GetFileAttributes(), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(As<IContainerFile>(m_item)->GetLineList(), lines);
    EXPECT_TRUE(As<IContainerFile>(m_item)->GetContentFlag());
}

TEST_F(ContainerFactory, StoredItemOfAShellFolderOrADeviceKeepsItsKey)
{
    for (const MonikerEntryType type : {kShellFolder, kPortableDevice}) {
        ASSERT_EQ(Rebuild(MonikerOf({{type, L"Phone", L"id"}}), ItemKind::kFile, L""), S_OK);
        const auto attributes = As<IContainerItemAttributes>(m_item);
        EXPECT_EQ(attributes->GetName(), L"name");
        // Here the name does not identify the item to its container, so the stored key has to
        // survive next to it.
        EXPECT_EQ(attributes->GetKey(), L"key");
        EXPECT_EQ(attributes->GetAccessType(), AccessType::kThroughContainer);
    }
}

TEST_F(ContainerFactory, StoredDataThatMakesNoItemIsReported)
{
    // A container is not a kind that can be rebuilt from stored data. The failure is reported both
    // by the inner check and by the creation around it.
    EXPECT_EQ(Rebuild(FolderMoniker(L"C:"), ItemKind::kContainer, L""), E_NOTIMPL);
    EXPECT_EQ(m_log.Count(L"Checking container item is valid"), 1U);
    EXPECT_EQ(m_log.Count(L"Creating container item"), 1U);

    EXPECT_EQ(Rebuild(FolderMoniker(L"C:"), ItemKind::kFile, L"2"), Result::kStdException);
    // The extra info `2` raises an exception, which comes back as a result code. No call in this
    // test made an item, so the member is still null.
    EXPECT_EQ(m_item, nullptr);
}

}  // namespace
}  // namespace pathmoor::test
