#include <functional>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "common/property_key_registry.h"
#include "pathmoor/pathmoor.h"
#include "platform/clock.h"
#include "support/items.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;

constexpr int64_t kFiftyMiB = 52428800;

struct TempFile final : ICachedTempFile {
    TempFile(std::wstring name, int64_t bytes) : path(std::move(name)), size(bytes) {}
    std::wstring GetPath() const override { return path; }
    int64_t GetSize() const override { return size; }

    std::wstring path;
    int64_t size;
};

struct Handle final : ITempCacheHandle {
    explicit Handle(std::wstring stored) : path(std::move(stored)) {}

    HRESULT RestoreFile(Ptr<ICachedTempFile>& file) override
    {
        file = boost::make_shared<TempFile>(L"restored " + path, 0);
        return S_OK;
    }

    std::wstring path;
};

struct Store final : ITempCacheStore {
    HRESULT StoreFile(const uint64_t*, uint32_t, const std::wstring& path,
                      Ptr<ITempCacheHandle>& handle) override
    {
        handle = boost::make_shared<Handle>(path);
        return answer ? answer() : S_OK;
    }

    std::function<HRESULT()> answer;
};

class ItemCache : public testing::Test {
protected:
    ItemCache()
    {
        Ptr<IContainerItem> item;
        PATHMOORLIB::CreateContainerFactory()->GetItemForPath(m_tree.AddFile(L"a"), item);
        m_cache = As<IContainerItemCache>(item);
    }

    HRESULT Add(uint32_t id, const std::wstring& path, int64_t size = 1)
    {
        return m_cache->GetCachedFileList()->AddItem(id, boost::make_shared<TempFile>(path, size));
    }

    std::wstring Restore(uint32_t id)
    {
        Ptr<ICachedTempFile> file;
        EXPECT_EQ(m_cache->GetCachedFileList()->RestoreItem(id, file), S_OK);
        return file ? file->GetPath() : L"none";
    }

    CTempTree m_tree;
    CTestLog m_log;
    Ptr<IContainerItemCache> m_cache;
    Ptr<Store> m_store = boost::make_shared<Store>();
};

TEST_F(ItemCache, AValueIsReplacedByIdAndKeepsItsType)
{
    ICachedValueList* values = m_cache->GetValueCache();
    std::wstring text = L"unchanged";
    int64_t number = 0;
    EXPECT_FALSE(values->GetString(7, &text));
    EXPECT_EQ(text, L"unchanged");
    values->SetInt64(7, 1);
    values->SetString(7, L"new");
    EXPECT_TRUE(values->GetInt64(7, nullptr));
    EXPECT_THROW(values->GetInt64(7, &number), boost::bad_any_cast);
    EXPECT_TRUE(values->GetString(7, &text));
    EXPECT_EQ(text, L"new");
}

TEST_F(ItemCache, EachPropertyKeyHasOneIdAboveTheFixedOnes)
{
    const PROPERTYKEY first{IID_IStream, 1};
    const PROPERTYKEY second{IID_IStream, 2};
    ICachedValueList* values = m_cache->GetValueCache();
    values->SetPropertyInt64(first, 11);
    values->SetPropertyString(second, L"text");
    int64_t number = 0;
    EXPECT_TRUE(values->GetInt64(0x10001, &number));
    EXPECT_EQ(number, 11);
    EXPECT_EQ(GetPropertyKeyId(second), 0x10002);
    EXPECT_FALSE(values->GetPropertyString({IID_IUnknown, 2}, nullptr));
}

TEST_F(ItemCache, FilesUnderFiftyMiBGoToTheStoreOnceThereIsOne)
{
    Add(1, L"small", kFiftyMiB - 1);
    Add(1, L"second");
    Add(2, L"large", kFiftyMiB);
    EXPECT_EQ(Restore(1), L"small");
    EXPECT_EQ(m_cache->GetCachedFileList()->SetCacheStore(m_store), S_OK);
    EXPECT_EQ(Add(3, L"late"), S_OK);
    EXPECT_THAT((std::vector{Restore(1), Restore(2), Restore(3), Restore(4)}),
                ElementsAre(L"restored small", L"large", L"restored late", L"none"));
}

TEST_F(ItemCache, ARefusedFileStaysLiveUntilTheNextPass)
{
    m_cache->GetCachedFileList()->SetCacheStore(m_store);
    m_store->answer = [] { return E_ABORT; };
    EXPECT_EQ(Add(1, L"a"), E_ABORT);
    EXPECT_EQ(m_log.Count(L"Caching file") + m_log.Count(L"Writing cache to db"), 2U);
    EXPECT_EQ(Restore(1), L"a");
    m_store->answer = nullptr;
    EXPECT_EQ(Add(2, L"b"), S_OK);
    EXPECT_EQ(Restore(1), L"restored a");
}

TEST_F(ItemCache, ASecondPassGivesUpAfterOneSecond)
{
    const Clock::CManual clock;
    const Milliseconds start = Clock::Now();
    m_cache->GetCachedFileList()->SetCacheStore(m_store);
    m_store->answer = [&] { return Add(2, L"meanwhile") == E_FAIL ? S_OK : E_UNEXPECTED; };
    EXPECT_EQ(Add(1, L"a"), S_OK);
    EXPECT_EQ(Clock::Now() - start, Milliseconds(1000));
    EXPECT_EQ(m_log.Count(L"Waiting to write to cache timed-out."), 1U);
    EXPECT_EQ(Restore(2), L"meanwhile");
}

}  // namespace
}  // namespace pathmoor::test
