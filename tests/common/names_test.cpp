#include <regex>

#include <gmock/gmock.h>

#include "common/paths.h"
#include "common/temp_names.h"
#include "common/unique_name.h"
#include "pathmoor/errors.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

TEST(TempNames, ANameIsAGuidAndTheItemsExtension)
{
    std::wstring plain;
    std::wstring path;
    ASSERT_EQ(MakeTempFileName(L"Report.PDF", &plain, path), S_OK);
    EXPECT_TRUE(std::regex_match(plain, std::wregex(LR"(.*[^\\]\\Qvt_[0-9a-f]{32}\.tmp)")));
    EXPECT_EQ(path, plain + L".pdf");
    ASSERT_EQ(MakeTempFileName(L"README", &plain, path), S_OK);
    EXPECT_EQ(path, plain);
}

TEST(TempNames, AnyExtensionGivesAFileInTheTemporaryFolder)
{
    // U+F02F and U+F000 are how a slash and a NUL would travel in a name, if a name could hold
    // them.
    const std::wstring hostile[] = {
        L"a.txt:x", L"v1.0/README", L"a." + std::wstring(300, L'\u4e2d'),
        L"a.b?",    L"a.\uF02Fx",   L"a.x\uF000y"};
    for (const std::wstring& item : hostile) {
        std::wstring path;
        std::wstring name;
        ASSERT_EQ(MakeTempFileName(item, nullptr, path), S_OK);
        SplitPath(path, nullptr, &name);
        WriteBytes(path, "content");
        EXPECT_EQ(ReadBytes(path), "content");
        EXPECT_EQ(TempFiles().size(), 1U) << name;
        DeleteFileW(path.c_str());
    }
}

TEST(UniqueName, NamesAreMadeSafeAndThenNumbered)
{
    const CTempTree tree;
    CNameFactory::CDirTarget target(tree.Root());
    const std::wstring longest(130, L'a');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"report.pdf", L"report.pdf"},
        {L" report.pdf ", L"report_1.pdf"},
        {L"report.pdf", L"report_2.pdf"},
        {L"\"*/:\\<>?|\tx", L"'#---[] \u00A6 x"},
        {longest, longest},
        {longest + L'b', longest.substr(0, 62) + L" - " + longest.substr(0, 61) + L'b'},
    };
    std::wstring prefix;
    std::wstring unique;
    for (const auto& [wanted, expected] : cases) {
        ASSERT_EQ(MakeUniqueName(prefix, target, wanted, unique), S_OK);
        EXPECT_EQ(unique, expected);
        EXPECT_TRUE(Exists(tree.Path(unique)));
    }
    EXPECT_EQ(MakeUniqueName(prefix, target, L"  ", unique), Result::kNoUniqueName);
}

TEST(UniqueName, TheSecondPassHasARandomPrefixAndIsTheLast)
{
    struct FullTarget : IFileTarget {
        bool Exists(const std::wstring&) const override { return false; }
        bool Reserve(const std::wstring& name) override
        {
            tried.push_back(name);
            return false;
        }
        std::vector<std::wstring> tried;
    } target;
    std::wstring prefix;
    std::wstring unique;
    EXPECT_EQ(MakeUniqueName(prefix, target, L"a.b", unique), Result::kNoUniqueName);
    ASSERT_EQ(target.tried.size(), 1000U);
    EXPECT_EQ(target.tried[499], L"a_499.b");
    EXPECT_TRUE(std::regex_match(target.tried[500], std::wregex(LR"(a_[0-9A-F]{7}_0\.b)")));
}

}  // namespace
}  // namespace pathmoor::test
