// This program does not link the library. It loads it at run time, as a host does.

#include <gtest/gtest.h>

#include "pathmoor/exports.h"
#include "platform/handle.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

constexpr const wchar_t* kLibrary = L"PathmoorLib.dll";

// The module is a fixture member and what the tests get from it is held in their locals, so those
// objects are released while the library's code is still loaded.
class LoadedLibrary : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a module.
    void SetUp() override { ASSERT_TRUE(m_module) << GetLastError(); }

    /// An export: by its ordinal on Windows, and by its symbol where there are no ordinals.
    template <class Function>
    Function* Find([[maybe_unused]] WORD ordinal, [[maybe_unused]] const std::string& symbol) const
    {
#ifdef _WIN32
        // An ordinal is passed in place of the name pointer, in its low word.
        const FARPROC address = GetProcAddress(m_module.Get(), MAKEINTRESOURCEA(ordinal));
#else
        // Supplies the mangled start that the exports share, namely the namespace with its length
        // of 11. For `13CreateMonikerEv` the full symbol is `_ZN11PATHMOORLIB13CreateMonikerEv`.
        const FARPROC address =
            GetProcAddress(m_module.Get(), ("_ZN11PATHMOORLIB" + symbol).c_str());
#endif
        if (!address) {
            // Throwing names the missing export in the test's failure. A null return would be
            // called straight away.
            throw std::runtime_error("No export " + symbol);
        }
        // The step through `void (*)()` keeps GCC's warning about casts between function types
        // quiet.
        return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
    }

    // As a host loads it: from the program's folder, with the system's libraries that it imports.
    const ModuleHandle m_module{
        LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)};
    const CTempTree m_tree;
};

TEST_F(LoadedLibrary, EntryObjectAndFactoryFindAFile)
{
    const std::wstring path = m_tree.AddFile(L"file", "12345");
    // `decltype` takes the signature from the header without using the function, so no link to the
    // library arises.
    const auto moniker = Find<decltype(PATHMOORLIB::CreateMoniker)>(5, "13CreateMonikerEv")();
    moniker->AddPathEntry(MonikerEntryType::kFolder, m_tree.Root());

    Ptr<IPathmoorLibData> library;
    // The mangled name spells out the parameter types. Changing a parameter, or what `Ptr` stands
    // for, changes this string too.
    const auto init = Find<decltype(PATHMOORLIB::InitPathmoorData)>(
        8, "16InitPathmoorDataERN5boost10shared_ptrIN12INTERNAL_IFC16IPathmoorLibDataEEE");
    ASSERT_EQ(init(library), S_OK);
    Ptr<IContainer> container;
    Ptr<IContainerItem> item;
    ASSERT_EQ(library->GetItem(moniker, L"file", nullptr, container, item), S_OK);
    // The cast works on an object made in another module, so both sides must agree on the type
    // information. A mismatch would throw.
    EXPECT_EQ(dynamic_cast<IContainerItemAttributes&>(*item).GetSize(), 5U);

    const auto factory =
        Find<decltype(PATHMOORLIB::CreateContainerFactory)>(1, "22CreateContainerFactoryEv")();
    ASSERT_EQ(factory->GetItemForPath(path, item), S_OK);

    const auto tokens =
        Find<decltype(PATHMOORLIB::CreateItemTokenList)>(4, "19CreateItemTokenListEv")();
    tokens->AddWithoutToken(item, E_FAIL);
    ASSERT_EQ(tokens->GetCount(), 1);
    EXPECT_EQ(tokens->GetAt(0)->GetTokenOwner(), item);
}

TEST_F(LoadedLibrary, EachWayOfDeletingRemovesItsFile)
{
    // The mangled form of a constant reference to `std::wstring`, as libstdc++ names it.
    const std::string text = "RKNSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEEE";
    // Left open on purpose: the caller adds the interface name with its length, then `EEE` to
    // close the inner name, the template arguments and the outer name.
    const std::string pointer = "RN5boost10shared_ptrIN12INTERNAL_IFC";

    Ptr<IDeleteFileList> list;
    const auto createList = Find<decltype(PATHMOORLIB::CreateDeleteFileList)>(
        2, "20CreateDeleteFileListE" + pointer + "15IDeleteFileListEEE");
    ASSERT_EQ(createList(list), S_OK);
    list->Add(m_tree.AddFile(L"listed"));
    EXPECT_EQ(list->DeleteAll(), 1U);

    Ptr<IDeleteFileMgr> manager;
    const auto createManager = Find<decltype(PATHMOORLIB::CreateDeleteFileMgr)>(
        3, "19CreateDeleteFileMgrE" + pointer + "14IDeleteFileMgrEEE");
    ASSERT_EQ(createManager(manager), S_OK);
    EXPECT_EQ(manager->DeleteAndWait(m_tree.AddFile(L"managed"), 0), S_OK);

    // The `j` after the text is the mangled `unsigned int` of the second parameter.
    const auto deleteAndWait =
        Find<decltype(PATHMOORLIB::DeleteFileWait)>(6, "14DeleteFileWaitE" + text + "j");
    EXPECT_EQ(deleteAndWait(m_tree.AddFile(L"awaited"), 0), S_OK);

    const auto deleteTemp =
        Find<decltype(PATHMOORLIB::DeleteTempFile)>(7, "14DeleteTempFileE" + text);
    EXPECT_EQ(deleteTemp(m_tree.AddFile(L"temporary")), S_OK);

    // The return codes alone would not prove that the files are gone. The folder must be empty
    // after all four ways.
    EXPECT_TRUE(ListFolder(m_tree.Root()).empty());
}

}  // namespace
}  // namespace pathmoor::test
