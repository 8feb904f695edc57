// What COM and the shell's link object do on Windows, and so must do on Linux.

#include <gmock/gmock.h>

#include "platform/com_object.h"
#include "platform/com_values.h"
#include "platform/shell.h"
#include "support/link_file.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

constexpr CLSID kTestClass{0x5B1E0A77, 0x03C4, 0x4D2F, {0x9A, 0x01, 2, 3, 4, 5, 6, 0xFE}};

// Fails with a code that the built-in link class does not give here, so the result of a creation
// tells which of the two factories was asked.
class CRefusingFactory final : public CComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void**) override { return E_ABORT; }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// As a member, the apartment is entered before a test body starts and left after it ends, so the
// bodies may call COM without any set-up of their own.
class Com : public testing::Test {
    CComApartment m_apartment;
};

TEST_F(Com, ThreadKeepsItsApartment)
{
    // The thread is already in the multithreaded apartment. The refused call takes no reference,
    // while S_FALSE does take one, so exactly one CoUninitialize follows.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
}

TEST_F(Com, RegisteredClassComesBeforeBuiltInOneUntilRevoked)
{
    ComPtr<IShellLinkW> link;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_ShellLink, MakeCom<CRefusingFactory>().Get(),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_EQ(link.CreateInstance(CLSID_ShellLink), E_ABORT);

    // The cookie removes just this registration. The same creation then reaches the built-in
    // class, which shows that it was hidden and not replaced.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(link.CreateInstance(CLSID_ShellLink), S_OK);
    EXPECT_EQ(link.CreateInstance(kTestClass), REGDB_E_CLASSNOTREG);
}

TEST_F(Com, ProgIdNamesItsClassWhileRegistered)
{
    CLSID clsid{};
    ASSERT_EQ(RegisterProgId(L"Pathmoor.PlatformTest", kTestClass), S_OK);
    // The letter case differs from the registered one on purpose: program names are compared
    // without regard to case.
    EXPECT_EQ(CLSIDFromProgID(L"PATHMOOR.platformtest", &clsid), S_OK);
    EXPECT_TRUE(clsid == kTestClass);

    EXPECT_EQ(UnregisterProgId(L"Pathmoor.PlatformTest"), S_OK);
    EXPECT_EQ(CLSIDFromProgID(L"Pathmoor.PlatformTest", &clsid), CO_E_CLASSSTRING);
    EXPECT_TRUE(FAILED(UnregisterProgId(L"Pathmoor.PlatformTest")));
}

TEST_F(Com, GuidsAreNewAndPrintInBraces)
{
    GUID first{};
    GUID second{};
    EXPECT_TRUE(SUCCEEDED(CoCreateGuid(&first)) && SUCCEEDED(CoCreateGuid(&second)) &&
                first != second);

    wchar_t text[39];
    // The text has 38 characters and needs a 39th place for the null. A buffer that is one short
    // yields 0, and the successful count includes the null.
    EXPECT_EQ(StringFromGUID2(kTestClass, text, 38), 0);
    EXPECT_EQ(StringFromGUID2(kTestClass, text, 39), 39);
    // The first two of the last eight bytes form the fourth group and the other six the fifth.
    // Single digits are padded, so 2 prints as 02.
    EXPECT_STREQ(text, L"{5B1E0A77-03C4-4D2F-9A01-0203040506FE}");
}

TEST_F(Com, ArrayOwnsItsStringsAndOutlivesAccess)
{
    // The lower bound is 5 and there are 2 elements, so the valid indexes are 5 and 6 and the
    // upper bound is 5 + 2 - 1 = 6.
    const SafeArray array(SafeArrayCreateVector(VT_BSTR, 5, 2));
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(array.Get(), 1, &upper), S_OK);
    EXPECT_EQ(upper, 6);
    // Dimensions are counted from 1, and a vector has only that one.
    EXPECT_EQ(SafeArrayGetUBound(array.Get(), 2, &upper), DISP_E_BADINDEX);

    BSTR* elements = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array.Get(), reinterpret_cast<void**>(&elements)), S_OK);
    // The length is given because a plain literal would end at the embedded null and lose the last
    // character.
    const std::wstring_view withZero(L"a\0b", 3);
    // The pointer counts from 0 whatever the lower bound is, so this is the element with index 6.
    // Detach hands the string over to the array, which frees it when it is destroyed.
    elements[1] = Bstr(withZero).Detach();
    // Access holds a lock until it is given back. The refused call must leave the elements as they
    // were, which the next two lines check.
    EXPECT_EQ(SafeArrayDestroy(array.Get()), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(elements[0], nullptr);
    EXPECT_EQ(BstrView(elements[1]), withZero);
    EXPECT_EQ(SafeArrayUnaccessData(array.Get()), S_OK);
}

std::string ReadRest(IStream& stream)
{
    // Takes at most 32 bytes from the current position. At the end of the stream the read still
    // gives S_OK with a count of 0, so the result is empty.
    char bytes[32];
    ULONG count = 0;
    EXPECT_EQ(stream.Read(bytes, sizeof bytes, &count), S_OK);
    return {bytes, count};
}

TEST_F(Com, MemoryStreamGrowsAndSharesItsBytesWithClones)
{
    ComPtr<IStream> stream;
    ComPtr<IStream> clone;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
    // The clone starts at position 0 of the still empty stream. It shares the bytes from then on
    // but moves its own position.
    ASSERT_EQ(stream->Clone(clone.Put()), S_OK);
    EXPECT_TRUE(stream.As<ISequentialStream>());

    EXPECT_EQ(stream->Write("ab", 2, nullptr), S_OK);
    // Position 2 minus 3 would lie before the start.
    EXPECT_EQ(stream->Seek({.QuadPart = -3}, STREAM_SEEK_CUR, nullptr), STG_E_SEEKERROR);
    EXPECT_EQ(stream->Seek({.QuadPart = 0}, STREAM_SEEK_END, nullptr), S_OK);
    EXPECT_EQ(ReadRest(*stream), "");
    EXPECT_EQ(stream->Write("c", 1, nullptr), S_OK);
    // The stream holds "abc" with its position at 3. The clone reads "ab" from 0 and appends it
    // there, which makes "abcab"; the clone now stands at 2 and still has "cab" before it.
    EXPECT_EQ(clone->CopyTo(stream.Get(), {.QuadPart = 2}, nullptr, nullptr), S_OK);
    EXPECT_EQ(ReadRest(*clone), "cab");

    STATSTG status{};
    EXPECT_EQ(stream->Stat(&status, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(status.cbSize.QuadPart, 5U);
}

class ShellLink : public Com {
protected:
    /// The first step's result that is not `S_OK`.
    HRESULT Follow(const std::wstring& path)
    {
        ComPtr<IShellLinkW> link;
        // Each step runs only after an exact S_OK. SUCCEEDED would not do, because Resolve reports
        // a target it cannot find with S_FALSE, which counts as a success.
        HRESULT hr = link.CreateInstance(CLSID_ShellLink);
        hr = hr == S_OK ? link.As<IPersistFile>()->Load(path.c_str(), STGM_READ) : hr;
        hr = hr == S_OK ? link->Resolve(nullptr, SLR_NO_UI) : hr;
        return hr == S_OK ? link->GetPath(m_target, MAX_PATH, &m_found, 0) : hr;
    }

    CTempTree m_tree;
    // Built from m_tree, so it has to be declared after it.
    const std::wstring m_link = m_tree.Path(L"link.lnk");
    wchar_t m_target[MAX_PATH]{};
    WIN32_FIND_DATAW m_found{};
};

TEST_F(ShellLink, GivesItsTargetAndTheTargetsKind)
{
    for (const bool isFolder : {false, true}) {
        const std::wstring target = isFolder ? m_tree.AddFolder(L"sub") : m_tree.AddFile(L"a.txt");
        WriteShortcut(m_link, target, isFolder);

        ASSERT_EQ(Follow(m_link), S_OK);
        EXPECT_EQ(m_target, target);
        // The find data holds the bare name. Both targets lie directly in the root of the tree, so
        // joining the two must give the target again.
        EXPECT_EQ(m_tree.Path(m_found.cFileName), target);
        EXPECT_EQ((m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, isFolder);
    }
}

TEST_F(ShellLink, MissingOrDamagedFileFailsToLoad)
{
    EXPECT_EQ(Follow(m_link), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));

    WriteShortcut(m_link, m_tree.Root(), true);
    const std::string whole = ReadBytes(m_link);
    // In turn: nothing at all, a cut inside the fixed 76-byte header, a cut behind it, and a whole
    // link shifted by one byte.
    for (const std::string& damaged :
         {std::string(), whole.substr(0, 40), whole.substr(0, 120), "x" + whole}) {
        WriteBytes(m_link, damaged);
        EXPECT_TRUE(FAILED(Follow(m_link))) << damaged.size();
    }
}

#ifndef _WIN32  // Wine neither reads a target's Unicode form nor looks for a moved target.

TEST_F(ShellLink, TargetMayHoldAnyCharacter)
{
    // Covers an accented letter, a character outside the basic plane and the private-use character
    // that stands for a colon in a Linux name.
    const std::wstring target = m_tree.AddFile(L"\u00E9\U0001F600\uF03A");
    WriteShortcut(m_link, target, false);
    ASSERT_EQ(Follow(m_link), S_OK);
    EXPECT_EQ(m_target, target);
}

TEST_F(ShellLink, FindsTargetThatMovedWithIt)
{
    // The absolute path leads nowhere, and the relative one counts from the folder of the link.
    // While neither exists, Resolve gives S_FALSE; once the file appears beside the link, the
    // relative path finds it.
    WriteShortcut(m_link, LR"(C:\old\sub\a.txt)", false, LR"(.\sub\a.txt)");
    EXPECT_EQ(Follow(m_link), S_FALSE);

    const std::wstring target = m_tree.AddFile(L"sub\\a.txt");
    ASSERT_EQ(Follow(m_link), S_OK);
    EXPECT_EQ(m_target, target);
}

#endif

}  // namespace
}  // namespace pathmoor::test
