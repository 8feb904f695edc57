/*
 * Runs the archive extension through its COM interfaces and turns its answers into plain values
 * that tests can compare. The constructor creates an object, gives it a name and a progress
 * bridge, then opens a temporary copy; listing and extracting share that one object. Members are
 * addressed by ordinals written as decimal keys, and both ways of extracting end in `Collect`,
 * which holds the reported result against the disk.
 */
#include "extensions/archive/opened_archive.h"

#include <numeric>

#include <gtest/gtest.h>

#include "platform/com_object.h"
#include "platform/com_values.h"
#include "platform/posix/names.h"

namespace pathmoor::test {
namespace {

class CBridge : public CComObject<IExtProgressBridge> {
public:
    explicit CBridge(const std::function<bool()>& isCancelled) : m_isCancelled(isCancelled) {}

    HRESULT IsCancelled(VARIANT_BOOL* cancelled) override
    {
        *cancelled = m_isCancelled() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    HRESULT ReportProgress(double, double, BSTR) override { return S_OK; }

private:
    // A reference, so a test that assigns a new `isCancelled` later changes the next answer. The
    // function must outlive the bridge.
    const std::function<bool()>& m_isCancelled;
};

ComPtr<IExtCompositeInterpreter> CreateExtension()
{
    static const ModuleHandle module(LoadLibraryExW(L"pathmoor_archive.so", nullptr, 0));
    void* address = reinterpret_cast<void*>(GetProcAddress(module.Get(), "VelCreateInstance"));
    ComPtr<IUnknown> object;
    EXPECT_EQ(reinterpret_cast<VelCreateInstanceFunction*>(address)(L"Archive", object.Put()),
              S_OK);
    return object.As<IExtCompositeInterpreter>();
}

SafeArray MakeArray(const std::vector<std::wstring>& texts)
{
    SafeArray array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size())));
    // The array takes over each string through `Detach`; a `Bstr` that kept it would free it at
    // the end of the lambda.
    std::ranges::transform(texts, static_cast<BSTR*>(array.Get()->pvData),
                           [](const std::wstring& text) { return Bstr(text).Detach(); });
    return array;
}

}  // namespace

void PrintTo(const Extracted& outcome, std::ostream* out)
{
    *out << std::hex << outcome.result << std::dec << ", " << outcome.content.size() << " bytes";
}

COpenedArchive::COpenedArchive(std::string_view name, std::string_view bytes)
    : extension(CreateExtension())
{
    tree.AddFolder(L"out");
    // The file on disk is called `copy.tmp`, so the archive's own name is given separately, before
    // the open.
    extension.As<IExtCompositeName>()->SetContainerName(Bstr(ToWindowsPath(name)).Get());
    extension.As<IExtCompositeProgress>()->SetProgressObserver(MakeCom<CBridge>(isCancelled).Get());
    openResult = extension->OpenFile(Bstr(tree.AddFile(L"copy.tmp", bytes)).Get());
}

std::vector<ListedMember> COpenedArchive::List()
{
    std::vector<ListedMember> members;
    extension->Reset(nullptr);
    for (;;) {
        ListedMember member;
        Bstr path;
        Bstr key;
        DATE other = 0;
        listResult = extension.As<IExtCompositeItemInfo>()->GetNextFileInfo(
            path.Put(), key.Put(), &member.size, &member.modified, &other, &other);
        // Any other status ends the walk, the end of the list as well as a failure. The members
        // found until then are returned, and `listResult` tells the two apart.
        if (listResult != S_OK) {
            return members;
        }
        EXPECT_EQ(extension.As<IExtCompositeBatchExtract>()->GetBlockKey(key.Get(), &member.block),
                  S_OK);
        member.path = path.Text();
        member.key = key.Text();
        members.push_back(member);
    }
}

std::vector<std::wstring> COpenedArchive::ListPaths()
{
    std::vector<std::wstring> paths;
    std::ranges::transform(List(), std::back_inserter(paths), &ListedMember::path);
    return paths;
}

Extracted COpenedArchive::Extract(size_t ordinal)
{
    const Bstr key(std::to_wstring(ordinal));
    return Collect(key.Text(),
                   extension->ExtractFile(key.Get(), Bstr(tree.Path(L"out")).Get(), key.Get()));
}

std::map<size_t, Extracted> COpenedArchive::ExtractBatch(const std::vector<size_t>& ordinals)
{
    std::vector<std::wstring> keys;
    for (const size_t ordinal : ordinals) {
        keys.push_back(std::to_wstring(ordinal));
    }
    const SafeArray names = MakeArray(keys);
    const SafeArray folders = MakeArray(std::vector(keys.size(), tree.Path(L"out\\")));
    EXPECT_EQ(extension.As<IExtCompositeBatchExtract>()->ExtractFileList(names.Get(), folders.Get(),
                                                                         names.Get()),
              S_OK);

    std::map<size_t, Extracted> outcomes;
    const auto results = extension.As<IExtCompositeExtractResults>();
    HRESULT result = S_OK;
    for (Bstr key; results->GetNextResult(key.Put(), &result) == S_OK;) {
        // Matched by key, so results may arrive in another order than `ordinals`.
        outcomes.emplace(std::stoul(key.Text()), Collect(key.Text(), result));
    }
    // Fails for a repeated ordinal too: {2, 2} can fill only one slot of the map.
    EXPECT_EQ(outcomes.size(), ordinals.size());
    return outcomes;
}

Extracted COpenedArchive::Collect(const std::wstring& name, HRESULT result) const
{
    const std::wstring path = tree.Path(L"out\\" + name);
    // Success must leave a file and failure none, so a partial file left after an error fails the
    // test.
    EXPECT_EQ(Exists(path), SUCCEEDED(result));
    const Extracted outcome = SUCCEEDED(result) ? Extracted(ReadBytes(path)) : Extracted(result);
    // Otherwise a later failure for the same key would find this file and seem to have left one.
    DeleteFileW(path.c_str());
    return outcome;
}

std::vector<size_t> Ordinals(size_t first, size_t end)
{
    // `first` must not exceed `end`, as the unsigned difference would wrap. For 2 and 5 the result
    // is 2, 3, 4.
    std::vector<size_t> ordinals(end - first);
    std::iota(ordinals.begin(), ordinals.end(), first);
    return ordinals;
}

}  // namespace pathmoor::test
