/*
 * Two monikers can have the same text key and still not belong to the same cache entry, because
 * the text key takes no account of letter case. These checks hold the cache key to telling such
 * pairs apart.
 */
#include "frame/container_cache.h"

#include <gtest/gtest.h>

#include "support/monikers.h"

namespace pathmoor::test {
namespace {

Ptr<IMoniker> MemberMoniker(const std::wstring& text, const std::wstring& key)
{
    return MonikerOf({{MonikerEntryType::kFolder, LR"(C:\data)"},
                      {MonikerEntryType::kComposite, text, key},
                      {MonikerEntryType::kCompositeFolder, L"docs"}});
}

TEST(ContainerCache, KeysThatDifferOnlyInCaseNeverMatch)
{
    // An empty key is stood in for by the entry's text: cached `a.zip` with no key matches asked
    // key `a.zip` but not `A.zip`. With no key on either side, a difference in case is accepted.
    const struct {
        std::wstring cachedKey;
        std::wstring text;
        std::wstring key;
        bool matches;
    } cases[] = {
        {L"a.zip", L"a.zip", L"a.zip", true}, {L"a.zip", L"A.zip", L"A.zip", false},
        {L"a.zip", L"a.zip", L"", true},      {L"a.zip", L"A.zip", L"", false},
        {L"", L"a.zip", L"a.zip", true},      {L"", L"A.zip", L"A.zip", false},
        {L"", L"A.zip", L"", true},           {L"k1", L"a.zip", L"K1", false},
    };
    for (const auto& [cachedKey, text, key, matches] : cases) {
        const auto cached = MemberMoniker(L"a.zip", cachedKey);
        const auto asked = MemberMoniker(text, key);
        // With unequal text keys, a false result from Matches would say nothing about case.
        ASSERT_EQ(cached->GetTextKey(), asked->GetTextKey());
        EXPECT_EQ(CCacheKey(*cached, cached->GetTextKey()).Matches(*asked, asked->GetTextKey()),
                  matches)
            << cached->GetXml() << asked->GetXml();
    }
}

}  // namespace
}  // namespace pathmoor::test
