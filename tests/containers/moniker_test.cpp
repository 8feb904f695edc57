/*
 * Builds monikers from typed entries, each with a text and a key, and checks the paths,
 * comparisons and changes that follow from them. Joining the entries gives the path, while
 * equality and order go through them one by one. Renaming, taking the parent and making a child
 * work at the end of the list, and a change to a child must not reach its parent.
 */
#include "containers/moniker.h"

#include <stdexcept>

#include "containers/fixtures.h"

namespace pathmoor::test {
namespace {

TEST(Moniker, PathsJoinTheEntriesAndOnlyAFolderLosesItsLongPrefix)
{
    // The empty composite folder adds just one backslash after "a.zip". The last entry starts with
    // two more, hence three in a row, and its prefix stays because it is no folder entry.
    const auto moniker = MonikerOf({{kFolder, LR"(\\?\UNC\host\share)"},
                                    {kComposite, L"a.zip"},
                                    {kCompositeFolder, L""},
                                    {kCompositeFolder, LR"(\\?\odd)"}});
    EXPECT_EQ(moniker->GetPath(), LR"(\\?\UNC\host\share\a.zip\\\?\odd\)");
    EXPECT_EQ(moniker->GetDisplayPath(), LR"(\\host\share\a.zip\\\?\odd\)");
    // An empty folder entry, unlike an empty composite folder, adds no backslash.
    EXPECT_EQ(MonikerOf({{kFolder, L""}})->GetPath(), L"");
}

TEST(Moniker, KnowsWhichKindsOfEntryItHolds)
{
    const auto shortcut = MonikerOf({{kFolder, L"C:", L"x:1"}, {kShortcut, L"a.lnk"}});
    EXPECT_TRUE(shortcut->HasCompositeOrShortcut());
    EXPECT_FALSE(shortcut->HasCompositeEntry());
    EXPECT_FALSE(DataFolder()->HasCompositeOrShortcut());

    const auto archive =
        MonikerOf({{kComposite, L"a.zip", L"1"}, {kCompositeFolder, L"d", L"x:1"}});
    EXPECT_TRUE(archive->HasCompositeEntry());
    // Neither the key "1" on a composite nor "x:1" on a composite folder counts. It takes a
    // composite with a key like "x:1", which need not be the last entry.
    EXPECT_FALSE(archive->HasKeyedComposite());
    archive->AddEntry(kComposite, L"b.zip", L"x:1");
    archive->AddPathEntry(kCompositeFolder, L"");
    EXPECT_TRUE(archive->HasKeyedComposite());
}

TEST(Moniker, EqualityIgnoresTheCaseOfTextsButNotOfKeys)
{
    const auto moniker = MonikerOf({{kFolder, LR"(C:\Data\)", L"K"}});
    const auto otherKey = MonikerOf({{kFolder, LR"(C:\Data\)", L"k"}});
    EXPECT_TRUE(moniker->IsEqual(MonikerOf({{kFolder, LR"(c:\data)", L"K"}})));
    EXPECT_FALSE(moniker->IsEqual(otherKey));
    // Keys that differ only in case make monikers unequal, but neither sorts before the other. A
    // container ordered by IsLess would therefore treat them as the same.
    EXPECT_FALSE(moniker->IsLess(otherKey) || otherKey->IsLess(moniker));
    EXPECT_FALSE(moniker->IsEqual(MonikerOf({{kShortcut, LR"(C:\Data\)", L"K"}})));
    EXPECT_FALSE(MonikerOf({})->IsEqual(moniker));
    EXPECT_FALSE(moniker->IsEqual(nullptr) || moniker->IsLess(nullptr));
}

TEST(Moniker, OrdersEntryByEntry)
{
    // A moniker comes before its own extensions, and the type UINT32_MAX sorts before kFolder, as
    // -1 would in a signed comparison. Keys are ordered without regard to case: "j" precedes "K",
    // though by character code it would follow.
    const std::vector ascending = {
        MonikerOf({}),
        MonikerOf({{static_cast<MonikerEntryType>(UINT32_MAX), L"z"}}),
        MonikerOf({{kFolder, L"a"}, {kFolder, L"B"}}),
        MonikerOf({{kFolder, L"a"}, {kFolder, L"B"}, {kFolder, L"c"}}),
        MonikerOf({{kFolder, L"A"}, {kFolder, L"c"}}),
        MonikerOf({{kFolder, L"B"}, {kFolder, L"a"}}),
        // In UTF-16, a character beyond the basic plane comes before a full-width letter.
        MonikerOf({{kFolder, L"\U0001F600"}}),
        MonikerOf({{kFolder, L"\uFF41"}}),
        MonikerOf({{kComposite, L"a", L"j"}}),
        MonikerOf({{kComposite, L"a", L"K"}}),
    };
    for (size_t a = 0; a < ascending.size(); ++a) {
        for (size_t b = 0; b < ascending.size(); ++b) {
            // Compares every pair in both directions. The clone makes sure that a moniker is not
            // less than an equal one that is another object.
            EXPECT_EQ(ascending[a]->IsLess(ascending[b]->Clone()), a < b) << a << " " << b;
        }
    }
}

// The key follows the new name only in a composite whose key matched the old name, ignoring case.
// "x:1" stays, and so does the key "Sub" of a composite folder, although it equals the old name.
TEST(Moniker, RenameReplacesTheLastComponentAndAKeyThatWasTheName)
{
    const struct {
        TestEntry before;
        std::wstring oldName;
        std::wstring text;
        std::wstring key;
    } cases[] = {
        {{kComposite, LR"(Folder\Old.zip)", L"old.zip"}, L"Old.zip", LR"(Folder\New)", L"New"},
        {{kComposite, L"Old.zip", L"x:1"}, L"Old.zip", L"New", L"x:1"},
        {{kFolder, LR"(C:\Data\Sub\)"}, L"Sub", LR"(C:\Data\New\)", L""},
        {{kFolder, LR"(C:\Sub\)"}, L"Sub", LR"(C:\New\)", L""},
        {{kCompositeFolder, LR"( a b \Sub)", L"Sub"}, L"Sub", LR"( a b \New)", L"Sub"},
    };
    for (const auto& test : cases) {
        const auto moniker = MonikerOf({test.before});
        EXPECT_EQ(moniker->GetLastEntry()->GetLastComponent(), test.oldName);
        EXPECT_EQ(moniker->RenameLastEntry(L"New"), test.oldName);
        EXPECT_EQ(moniker->GetLastEntry()->GetText(), test.text);
        EXPECT_EQ(moniker->GetLastEntry()->GetKey(), test.key);
    }
}

// The last entry is empty and has no name to replace, so the change goes to the composite before
// it.
TEST(Moniker, RenamingTheRootOfACompositeRenamesItsFile)
{
    const auto moniker = MonikerOf({{kComposite, L"a.zip"}, {kCompositeFolder, L""}});
    EXPECT_EQ(moniker->RenameLastEntry(L"b.zip"), L"a.zip");
    EXPECT_EQ(moniker->GetPath(), LR"(b.zip\)");
}

TEST(Moniker, ParentDropsAnEntryOrAComponentAndStopsAtTheRoot)
{
    auto moniker = MonikerOf({{kFolder, LR"(C:\Data\Sub)"}, {kComposite, L"a.zip"}});
    // The first step drops the archive's entry, the next two drop one component each, and the last
    // stays at the drive's root.
    for (const auto* path : {LR"(C:\Data\Sub\)", LR"(C:\Data\)", LR"(C:\)", LR"(C:\)"}) {
        moniker = moniker->GetParent();
        EXPECT_EQ(moniker->GetLastEntry()->GetText(), path);
    }
    EXPECT_EQ(MonikerOf({{kFolder, LR"(\Data)"}})->GetParent()->GetPath(), L"\\");
    EXPECT_THROW(MonikerOf({})->GetParent(), std::out_of_range);
}

TEST(Moniker, AChildSharesNoEntryWithItsParentAndKeepsTheItemTime)
{
    const auto parent = DataFolder();
    const auto child = MakeChildMoniker(*parent, kComposite, MakeAttributes(L"a.zip"));
    EXPECT_EQ(child->Clone()->GetLastEntry()->GetModifiedTime(), 1);
    EXPECT_EQ(child->GetEntry(0)->GetModifiedTime(), IMonikerEntry::kNoTime);
    // RemoveLastEntry returns the removed entry, so the child now ends with its copy of the folder
    // entry. Appending to that copy must leave the parent's path alone.
    EXPECT_EQ(child->RemoveLastEntry()->GetKey(), L"a.zip");

    child->AppendToLastEntry(L"Sub");
    EXPECT_EQ(child->GetLastEntry()->GetText(), LR"(C:\Data\Sub\)");
    EXPECT_EQ(parent->GetPath(), LR"(C:\Data\)");
}

}  // namespace
}  // namespace pathmoor::test
