/*
 * Tests access tokens, which give a file, a stream or a text a path on disk: their content, their
 * names and what they leave behind. FaultyStream serves as a source that can refuse to seek, fail
 * at its end and write short, and NameLike asks a token for a version under an item's name. After
 * each test the fixture expects no temporary files, so a leftover fails a test whose body passed.
 */
#include "common/base_access_token.h"

#include <thread>

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "common/streams.h"
#include "pathmoor/pathmoor.h"
#include "support/items.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using namespace std::string_literals;

/// Bytes in memory, with the faults of a stream that comes from outside.
struct FaultyStream final : IQVStream {
    explicit FaultyStream(std::string content) : bytes(std::move(content)) {}

    // Claims success for half the bytes, so a caller notices the short write only by comparing
    // `written` with `size`.
    HRESULT Write(const void*, uint32_t size, uint32_t* written) override
    {
        *written = size / 2;
        return S_OK;
    }

    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override
    {
        *read = static_cast<uint32_t>(bytes.copy(static_cast<char*>(buffer), size, at));
        at += *read;
        // Only a read that finds nothing left returns `atEnd`; the bytes before it have all been
        // delivered by then.
        return *read == 0 ? atEnd : S_OK;
    }

    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override
    {
        if (!canSeek) {
            return E_NOTIMPL;
        }
        at = offset + (origin == SeekOrigin::kCurrent ? at : 0);
        if (position) {
            *position = at;
        }
        return S_OK;
    }

    std::string bytes;
    size_t at = 0;
    bool canSeek = true;
    HRESULT atEnd = S_OK;
};

// The upper-case extension comes back as `.txt` in the path of the temporary file.
Ptr<IAccessToken> TokenOver(const std::string& content)
{
    return CreateStreamAccessToken(L"item.TXT", boost::make_shared<FaultyStream>(content));
}

/// A token named like an item of that name.
HRESULT NameLike(const std::wstring& name, const Ptr<IAccessToken>& token, Ptr<IAccessToken>& named)
{
    Ptr<IContainerItem> item;
    PATHMOORLIB::CreateContainerFactory()->CreateItemFromData(PATHMOORLIB::CreateMoniker(),
                                                              ItemKind::kFile, name, name, 0, {},
                                                              {}, {}, 0, L"0", {}, {}, item);
    return As<ITemporaryAccessToken>(token)->CreateSimilarNamedToken(item, named);
}

class AccessToken : public testing::Test {
protected:
    // Runs after the test's local tokens are destroyed, so whatever is still there was left
    // behind.
    void TearDown() override { EXPECT_THAT(TempFiles(), IsEmpty()); }

    CTestLog m_log;
};

TEST_F(AccessToken, ARealFileIsNeitherCopiedNorDeleted)
{
    const CTempTree tree;
    const std::wstring path = tree.AddFile(L"a.txt", "real");
    auto token = CBaseAccessToken::Create({.name = L"a.txt", .realFolder = tree.Root()});
    std::string content;
    EXPECT_EQ(ReadToken(*token, content), S_OK);
    EXPECT_EQ(content, "real");
    EXPECT_EQ(token->GetPath(), path);
    token.reset();
    EXPECT_TRUE(Exists(path));
}

TEST_F(AccessToken, TextIsWrittenAsUtf16AndComesBeforeAStream)
{
    // The mark FF FE, then 61 00 for `a`, then the surrogates D83D and DE00 for U+1F600, low byte
    // first: 8 bytes. The suffix `s` keeps the zero bytes, at which a plain literal would end.
    const std::string utf16 = "\xFF\xFE\x61\0\x3D\xD8\0\xDE"s;
    const auto withStream = TokenOver("bytes");
    As<ITextAccessToken>(withStream)->SetText(L"a\U0001F600");
    EXPECT_FALSE(withStream->IsAvailable());
    EXPECT_THAT(withStream->GetPath(), EndsWith(L".tmp.txt"));
    EXPECT_EQ(ReadBytes(withStream->GetPath()), utf16);
    EXPECT_TRUE(withStream->IsAvailable());

    const auto textOnly = CBaseAccessToken::Create({});
    textOnly->SetText(L"a\U0001F600");
    Ptr<IQVStream> stream;
    uint64_t position = 0;
    ASSERT_EQ(textOnly->GetStream(stream), S_OK);
    // A seek by 0 only asks for the position, which is 8: the stream stands behind the text.
    stream->Seek(0, SeekOrigin::kCurrent, &position);
    EXPECT_EQ(position, utf16.size());
}

TEST_F(AccessToken, ATextStreamIsCopiedFromItsStartUntilTextReplacesIt)
{
    const CTempTree tree;
    Ptr<IFileStream> file;
    ASSERT_EQ(TESSARY::OpenRead(tree.AddFile(L"text", "all of it"), TRUE, file), S_OK);
    file->Seek(4, SeekOrigin::kStart, nullptr);
    const auto token = CBaseAccessToken::Create({});
    token->SetTextStream(file);
    EXPECT_EQ(ReadBytes(token->GetPath()), "all of it");
    token->SetText(L"");
    EXPECT_EQ(token->GetTextKind(), TextKind::kInMemory);
    EXPECT_FALSE(token->GetTextStream());
}

TEST_F(AccessToken, TheCopyOfAStreamThatWasReadIsWholeUnlessItCannotSeek)
{
    const std::string content = "head" + std::string(200000, 'x');
    for (const bool canSeek : {true, false}) {
        const auto stream = boost::make_shared<FaultyStream>(content);
        stream->at = 4;
        stream->canSeek = canSeek;
        const auto token = CreateStreamAccessToken(
            L"a",
            boost::make_shared<CProtectedStream>(stream, boost::make_shared<CQVCriticalSection>()));
        // The stream starts at 4, behind `head`. With seeking, the copy has all 200004 bytes and
        // the position is put back to 4; without it, only the 200000 bytes behind `head` are
        // copied and the stream ends at 200004.
        EXPECT_EQ(ReadBytes(token->GetPath()), content.substr(canSeek ? 0 : 4));
        EXPECT_EQ(stream->at, canSeek ? 4 : content.size());
    }
}

TEST_F(AccessToken, AFailedCopyLeavesNoFileAndAShortWriteFails)
{
    const auto stream = boost::make_shared<FaultyStream>("the first half");
    // All 14 bytes arrive before the failure, so the file may already hold data when it has to be
    // removed. The log shows the code of E_ABORT, 0x80004004.
    stream->atEnd = E_ABORT;
    const auto token = CreateStreamAccessToken(L"a", stream);
    EXPECT_EQ(token->GetPath(), L"");
    EXPECT_THAT(TempFiles(), IsEmpty());
    EXPECT_EQ(m_log.Count(L"0x80004004"), 1U);
    EXPECT_EQ(WriteUnicodeText(*stream, L"text"), STG_E_MEDIUMFULL);
}

TEST_F(AccessToken, WithoutContentThereIsNoPathAndNoNamedCopy)
{
    const auto token = CBaseAccessToken::Create({.name = L"a"});
    EXPECT_EQ(token->GetPath(), L"");
    EXPECT_THAT(m_log.Texts(), ElementsAre(L"No data found when creating path"));
    Ptr<IAccessToken> named;
    EXPECT_EQ(NameLike(L"stray.txt", token, named), Result::kInvalidPath);
    EXPECT_FALSE(Exists(L"stray.txt"));
}

TEST_F(AccessToken, ACopyIsMovedToTheItemsNameOnlyWhileNobodyKnowsItsPath)
{
    const auto fresh = TokenOver("fresh");
    Ptr<IAccessToken> moved;
    ASSERT_EQ(NameLike(L"report.pdf", fresh, moved), S_OK);
    EXPECT_EQ(moved, fresh);
    EXPECT_THAT(TempFiles(), ElementsAre(L"report.pdf"));

    // GetPath has given the path away, so the file must stay where it is and a copy is made.
    // `fresh` still holds report.pdf, which gives the copy the suffix `_1`.
    const auto known = TokenOver("known");
    const std::wstring path = known->GetPath();
    Ptr<IAccessToken> copied;
    ASSERT_EQ(NameLike(L"report.pdf", known, copied), S_OK);
    EXPECT_THAT(copied->GetPath(), EndsWith(L"\\report_1.pdf"));
    EXPECT_EQ(ReadBytes(copied->GetPath()), "known");
    EXPECT_EQ(ReadBytes(path), "known");
}

TEST_F(AccessToken, TheReservedNameGoesWhenNeitherMoveNorCopyWorks)
{
    std::wstring folder;
    TESSARY::GetQVXTempPath(folder);
    // The source does not exist, so move and copy both fail with 2, file not found. The call still
    // succeeds and returns the same token, and TearDown notices a reserved report.pdf that stayed
    // behind.
    const auto token = CreateAccessToken(L"a", folder + L"\\vanished", false);
    Ptr<IAccessToken> named;
    EXPECT_EQ(NameLike(L"report.pdf", token, named), S_OK);
    EXPECT_EQ(named, token);
    EXPECT_EQ(m_log.Count(L"Moving file failed... (2) continuing"), 1U);
    EXPECT_EQ(m_log.Count(L"Copying file failed... (2) continuing"), 1U);
}

TEST_F(AccessToken, ThreadsThatWantTheSameNameKeepTheirOwnContent)
{
    const auto work = [](const std::string& content) {
        for (int i = 0; i < 100; ++i) {
            Ptr<IAccessToken> named;
            // Each round drops its token, so both threads keep taking and freeing the same name. A
            // failed assertion ends only the loop of its own thread.
            ASSERT_EQ(NameLike(L"same.txt", TokenOver(content), named), S_OK);
            ASSERT_EQ(ReadBytes(named->GetPath()), content);
        }
    };
    const std::jthread other(work, "theirs");
    work("ours");
}

}  // namespace
}  // namespace pathmoor::test
