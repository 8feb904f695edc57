/*
 * Adds items to a plain list, a map grouped by container and a list of distinct containers, then
 * checks what each one keeps after a release or a Clear.
 */
#include "containers/fixtures.h"
#include "containers/item_map.h"
#include "containers/unique_container_list.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;

TEST(ItemList, AReleasedSlotStays)
{
    const Ptr<IContainerItem> item = MakeFile();
    CContainerItemList list;
    list.AddItem(item);
    list.AddContainerItem(nullptr, item);
    // The slot becomes null and later items keep their index.
    list.ReleaseAt(0);
    EXPECT_THAT(list.GetItems(), ElementsAre(nullptr, item));
}

TEST(ItemMap, GroupsByContainerObjectAndKeepsTheGroupsWhenCleared)
{
    // Both containers stand for one place but are two objects, and the map groups by object. An
    // item added without a container joins the group of the constructor's container.
    const Ptr<IContainer> first = MakeContainer();
    const Ptr<IContainer> sameFolder = MakeContainer();
    const ItemVector items = {MakeFile(), MakeFile(), MakeFile()};
    CContainerItemMap map(first);
    map.AddContainerItem(first.get(), items[0]);
    map.AddContainerItem(sameFolder.get(), items[1]);
    map.AddItem(items[2]);

    ASSERT_EQ(map.GetGroupCount(), 2);
    EXPECT_THAT(map.GetGroupAt(0).list->GetItems(), ElementsAre(items[0], items[2]));
    EXPECT_EQ(map.GetGroupAt(1).container, sameFolder);
    EXPECT_EQ(map.GetItemCount(), 3);

    map.Clear();
    EXPECT_EQ(map.GetGroupCount(), 2);
    EXPECT_EQ(map.GetItemCount(), 0);
}

TEST(UniqueContainerList, KeepsTheFirstContainerOfEachPlaceUntilCleared)
{
    const Ptr<IContainerItem> first = MakeContainer();
    // The same place as the first, written with a long prefix and in another case. The plain file
    // is skipped because it is no container.
    const Ptr<IContainerItem> again = MakeContainer(MonikerOf({{kFolder, LR"(\\?\c:\data\)"}}));
    const Ptr<IContainerItem> other = MakeContainer(MonikerOf({{kFolder, LR"(C:\Other)"}}));
    CUniqueContainerList list;
    for (const auto& item : ItemVector{MakeFile(), first, again, other}) {
        list.AddContainerItem(nullptr, item);
    }
    EXPECT_THAT(list.GetItems(), ElementsAre(first, other));

    // Clear must also forget the places seen, or the second container would still count as a
    // duplicate.
    list.Clear();
    list.AddItem(again);
    EXPECT_THAT(list.GetItems(), ElementsAre(again));
}

}  // namespace
}  // namespace pathmoor::test
