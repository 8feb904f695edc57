/*
 * Renames an item through the folder that its own moniker leads to, then compares the result code,
 * the item's name and the files on disk. A rename first tries a plain move; when that fails, the
 * shell's file operation can take over, with a progress dialog around it. A CScriptedFileOperation
 * must exist before the rename to record these shell calls or make them fail. The tests for Linux
 * use fault hooks to count or break system calls instead.
 */
#include "containers/folder/folder_fixture.h"
#include "support/scripted_device.h"
#include "support/scripted_file_operation.h"

#ifndef _WIN32
#include <fstream>

#include "platform/posix/names.h"
#include "platform/posix/system_call.h"
#endif

namespace pathmoor::test {
namespace {

/// The item "a.txt" in a folder that also holds "taken.txt".
class Rename : public FolderFixture {
protected:
    // The files must exist before Find, which lists the folder to get the item.
    Rename()
    {
        m_tree.AddFile(L"a.txt", "mine");
        m_tree.AddFile(L"taken.txt", "theirs");
        m_item = Find(L"a.txt");
    }

    // Resolves the folder anew on each call, from the moniker that the item holds at that time.
    Ptr<IContainerModifiable> Folder() const
    {
        return As<IContainerModifiable>(Resolve(*m_host.library, m_item->GetMoniker()));
    }
    HRESULT RenameTo(const std::wstring& name, std::wstring* finalName = nullptr) const
    {
        return Folder()->RenameItem(m_item, name, finalName);
    }
    std::wstring ItemName() const { return As<IContainerItemAttributes>(m_item)->GetName(); }

    // The two files differ in content, so a replaced or swapped file is noticed even when both
    // names still exist.
    void ExpectNothingChanged() const
    {
        EXPECT_EQ(ItemName(), L"a.txt");
        EXPECT_EQ(ReadBytes(m_tree.Path(L"a.txt")), "mine");
        EXPECT_EQ(ReadBytes(m_tree.Path(L"taken.txt")), "theirs");
    }

    Ptr<IContainerItem> m_item;
};

TEST_F(Rename, PlainMoveRenamesFileItemAndTokenWithoutTheShell)
{
    const CScriptedFileOperation shell;
    const auto holder = As<ITokenizableItem>(m_item);
    std::wstring finalName;
    // Taken before the rename, so that this and the tick count read afterwards enclose the rename
    // time.
    const ULONGLONG before = GetTickCount64();
    EXPECT_EQ(RenameTo(L"b.txt", &finalName), S_OK);
    EXPECT_EQ(finalName, L"b.txt");
    // A host compares the time with its own tick count.
    EXPECT_THAT(As<IContainerItemAttributesModifiable>(m_item)->GetRenameTime(),
                testing::AllOf(testing::Ge(before), testing::Le(GetTickCount64())));
    // After the rename the item holds no token, so none can point to the old name.
    EXPECT_FALSE(holder->HasAccessToken());
    EXPECT_EQ(Read(m_item), "mine");

    // Its own name, that in another case, and one that the system does not keep as it is.
    for (const auto* name : {L"b.txt", L"B.txt", L"c."}) {
        EXPECT_EQ(RenameTo(name), S_OK) << name;
        // The expected name comes from the item and not from the loop, because Windows, for one,
        // drops the last dot of "c.".
        EXPECT_THAT(ListFolder(m_tree.Root()), UnorderedElementsAre(ItemName(), L"taken.txt"));
        // From the second pass on, the item has already given out a token in the pass before. Its
        // path must still follow the new name.
        EXPECT_EQ(holder->GetAccessToken()->GetPath(), m_tree.Path(ItemName()));
    }
    EXPECT_THAT(shell.calls, IsEmpty());
}

TEST_F(Rename, NameThatWouldLeaveTheFolderIsRefused)
{
    // With this folder in place, "sub\b" would be a possible target, so its refusal cannot be due
    // to a folder that does not exist.
    m_tree.AddFolder(L"sub");
    for (const auto* name : {L"", L".", L"..", LR"(sub\b)", L"sub/b", LR"(..\b)", L"b:stream"}) {
        EXPECT_EQ(RenameTo(name), Result::kInvalidPath) << name;
    }
    ExpectNothingChanged();
}

TEST_F(Rename, FileThatIsGoneKeepsItsItemsName)
{
    // Deletes the file behind the item's back. The item keeps its old name because the move
    // failed, and the failure is logged once.
    ASSERT_TRUE(DeleteFileW(m_tree.Path(L"a.txt").c_str()));
    EXPECT_EQ(RenameTo(L"b.txt"), Result::kNotFound);
    EXPECT_EQ(ItemName(), L"a.txt");
    EXPECT_EQ(m_log.Count(L"Renaming file"), 1);
}

// The device's item is also called "a.txt". A folder that went by the name alone would rename its
// own file, which the last check would reveal.
TEST_F(Rename, ItemWhoseAttributesCannotFollowIsNotRenamed)
{
    const CScriptedDevice device;
    device.script->AddFile(L"a.txt");
    const auto onDevice = m_host.List(Resolve(*m_host.library, device.AsMoniker())).at(0);
    EXPECT_TRUE(Folder()->CanRename(m_item));
    EXPECT_FALSE(Folder()->CanRename(onDevice));
    EXPECT_LT(Folder()->RenameItem(onDevice, L"b.txt", nullptr), 0);
    ExpectNothingChanged();
}

// "taken.txt" exists, so the plain move fails and the shell is asked. The shell may settle on
// another name, and the item must take that one to keep finding its file.
TEST_F(Rename, ItemTakesTheNameThatTheShellChose)
{
    CScriptedFileOperation shell;
    shell.chosenName = L"taken (2).txt";
    EXPECT_EQ(RenameTo(L"taken.txt"), S_OK);
    EXPECT_EQ(ItemName(), L"taken (2).txt");
    EXPECT_EQ(Read(m_item), "mine");
    EXPECT_EQ(shell.texts.at(1), L"a.txt -> taken.txt");
    // The dialog is set up before it starts, RenameItem only queues work for PerformOperations,
    // and the question about aborts makes sense only after that. The dialog is stopped last.
    EXPECT_THAT(shell.calls,
                ElementsAre("SetOwnerWindow", "SetProgressDialog", "SetLine", "SetLine", "SetTitle",
                            "StartProgressDialog", "RenameItem", "PerformOperations",
                            "GetAnyOperationsAborted", "StopProgressDialog"));
}

TEST_F(Rename, ItemTakesTheNameAskedForWhenTheShellReportsNone)
{
    CScriptedFileOperation shell;
    // Without a report from the shell, the requested name is the only one known, so both the item
    // and finalName get it.
    shell.reportsName = false;
    std::wstring finalName;
    EXPECT_EQ(RenameTo(L"taken.txt", &finalName), S_OK);
    EXPECT_EQ(finalName, L"taken.txt");
    EXPECT_EQ(Read(m_item), "mine");
}

TEST_F(Rename, ShellThatAbortsOrFailsChangesNothingAndItsDialogEnds)
{
    // Each case gets a fresh scripted shell, so the recorded calls belong to one rename.
    // StopProgressDialog must be the last call even when the failure comes before
    // StartProgressDialog.
    const auto expectFailure = [&](HRESULT expected, const auto& prepare) {
        CScriptedFileOperation shell;
        prepare(shell);
        EXPECT_EQ(RenameTo(L"taken.txt"), expected);
        EXPECT_EQ(shell.calls.back(), "StopProgressDialog");
        ExpectNothingChanged();
    };
    // An abort is reported by a flag and not by a failing call, so the rename itself has to turn
    // it into an error.
    expectFailure(E_FAIL, [](auto& shell) { shell.aborts = true; });
    expectFailure(E_ACCESSDENIED, [](auto& shell) { shell.renameResult = E_ACCESSDENIED; });
    for (const auto* failing : {"SetOwnerWindow", "SetProgressDialog", "StartProgressDialog",
                                "RenameItem", "PerformOperations"}) {
        expectFailure(E_ABORT, [&](auto& shell) {
            shell.onCall = [=](std::string_view call) { return call == failing ? E_ABORT : S_OK; };
        });
    }
}

TEST_F(Rename, LongPathIsNotGivenToTheShell)
{
    const CScriptedFileOperation shell;
    // A name of 300 characters exceeds the usual limit of 255 for one component, so the plain move
    // fails. The path is then also longer than MAX_PATH, which is 260, and the shell is left out.
    EXPECT_EQ(RenameTo(std::wstring(300, L'n')), E_FAIL);
    EXPECT_THAT(shell.calls, IsEmpty());
    ExpectNothingChanged();
}

#ifndef _WIN32
// No scripted shell is set up here, so the rename runs into the operation used on Linux. It
// reports the existing file instead of replacing it or choosing another name.
TEST_F(Rename, ShellOnLinuxNeverReplacesAFile)
{
    EXPECT_EQ(RenameTo(L"taken.txt"), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(m_log.Count(L"Performing rename"), 1);
    ExpectNothingChanged();
}

// The file system itself would accept "dup.txt" beside "Dup.txt". The rename has to refuse it by
// comparing names without regard to case.
TEST_F(Rename, NameEqualToAnotherIgnoringCaseIsTakenOnLinuxToo)
{
    m_tree.AddFile(L"Dup.txt", "theirs");
    for (const auto* name : {L"dup.txt", L"DUP.TXT", L"Taken.txt"}) {
        EXPECT_EQ(RenameTo(name), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) << name;
    }
    EXPECT_EQ(m_log.Count(L"Performing rename"), 3);
    ExpectNothingChanged();
    EXPECT_THAT(ListFolder(m_tree.Root()),
                UnorderedElementsAre(L"a.txt", L"Dup.txt", L"taken.txt"));

    // Its own name is no other file's.
    EXPECT_EQ(RenameTo(L"A.TXT"), S_OK);
    EXPECT_THAT(ListFolder(m_tree.Root()),
                UnorderedElementsAre(L"A.TXT", L"Dup.txt", L"taken.txt"));

    // A file that keeps its name keeps the case prefix that another name in lower case gives it.
    std::ofstream(ToNativePath(m_tree.Path(L"a.txt")));
    EXPECT_EQ(RenameTo(L"A.TXT"), S_OK);
    // Now "a.txt" and "A.TXT" exist side by side, and listings tell them apart by the prefix. The
    // item was plain "A.TXT" until this rename, which moves it to the listed name.
    EXPECT_EQ(ItemName(), L"\uF101A.TXT");
    EXPECT_THAT(ListFolder(m_tree.Root()), testing::Contains(ItemName()));
}

TEST_F(Rename, ReadsItsFolderOnceOnLinux)
{
    // Static, because the hook counts without a capture.
    static int reads;
    const auto countReads = [](const auto& work) {
        reads = 0;
        posix::SetFaultHook([](std::string_view call) {
            reads += call == "getdents64" ? 1 : 0;
            return 0;
        });
        work();
        posix::SetFaultHook(nullptr);
        return reads;
    };
    // One listing is measured, not assumed, since the number of getdents64 calls it takes depends
    // on the system.
    const int listing = countReads([&] { ListFolder(m_tree.Root()); });
    // Resolved outside the count, so that only the reads of the rename itself are compared.
    const auto folder = Folder();
    // The second name has a capital, which could give it a case prefix.
    for (const auto* name : {L"b.txt", L"C.txt"}) {
        HRESULT hr = E_FAIL;
        EXPECT_EQ(countReads([&] { hr = folder->RenameItem(m_item, name, nullptr); }), listing)
            << name;
        EXPECT_EQ(hr, S_OK);
    }
}

TEST_F(Rename, ItemTakesTheNameThatListingsGiveTheFileOnLinux)
{
    // Compares the item's name with a real listing instead of a literal, since the listed form of
    // such names can differ from the requested one.
    const auto expectListedName = [&](const wchar_t* name) {
        EXPECT_THAT(ListFolder(m_tree.Root()), UnorderedElementsAre(ItemName(), L"taken.txt"))
            << name;
        EXPECT_EQ(Read(m_item), "mine");
    };
    for (const auto* name : {L"st*r", L"*", L"*.*", L"end.", L"\uF02A"}) {
        EXPECT_EQ(RenameTo(name), S_OK) << name;
        expectListedName(name);
    }

    // The shell's operation moves the file when the plain move has failed.
    static int moves;
    // Only the first renameat2 fails, with EBUSY. The second call, made by the shell's operation,
    // goes through, hence two moves in total.
    moves = 0;
    posix::SetFaultHook(
        [](std::string_view call) { return call == "renameat2" && ++moves == 1 ? EBUSY : 0; });
    EXPECT_EQ(RenameTo(L"sh?ll"), S_OK);
    posix::SetFaultHook(nullptr);
    EXPECT_EQ(moves, 2);
    expectListedName(L"sh?ll");
}
#endif

}  // namespace
}  // namespace pathmoor::test
