// The COM face of the archive extension. A member's key is its ordinal, in decimal.

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "extensions/archive/archive_file.h"
#include "extensions/archive/member_names.h"
#include "pathmoor/extension.h"
#include "platform/com_object.h"
#include "platform/com_values.h"
#include "platform/posix/unix_time.h"
#include "platform/text.h"

namespace pathmoor::archives {
namespace {

constexpr std::wstring_view kClassName = L"Archive";

// Takes plain digits only, since wcstoull would also accept signs and leading spaces. With a
// 64-bit size_t digits10 is 19, so at most 18 digits pass and the value cannot overflow. "12"
// gives 12; an empty key, "-1" or "1a" gives nothing.
std::optional<size_t> ParseKey(BSTR key)
{
    const std::wstring_view digits = BstrView(key);
    if (digits.empty() || digits.size() >= std::numeric_limits<size_t>::digits10 ||
        digits.find_first_not_of(L"0123456789") != std::wstring_view::npos) {
        return std::nullopt;
    }
    return std::wcstoull(key, nullptr, 10);
}

// Borrows the array's data without a lock or a copy, so the span must not outlive the caller's
// array. It expects one dimension of BSTRs and counts from 0, whatever the array's lower bound.
std::span<const BSTR> Elements(const SAFEARRAY& array)
{
    return {static_cast<const BSTR*>(array.pvData), array.rgsabound[0].cElements};
}

DATE ToDate(std::optional<int64_t> time, DATE otherwise)
{
    return time ? FileTimeToLocalDate(posix::UnixTimeToFileTime(*time, 0)) : otherwise;
}

// Host calls end up in one `CArchiveFile`. The container's name has to be set before `OpenFile`,
// which derives the unpacked name from it; the date and the observer are looked at later, when
// they are needed. Listing keeps its place in `m_nextListed`, and a batch leaves its outcomes in
// `m_results` for `GetNextResult` to hand out.
class CArchiveExtension final
    : public CComObject<IExtCompositeInterpreter, IExtCompositeName, IExtCompositeItemInfo,
                        IExtCompositeBatchExtract, IExtCompositeExtractResults,
                        IExtCompositeProgress> {
public:
    HRESULT SetContainerName(BSTR name) override
    {
        return ComBoundary([&] {
            m_name = BstrView(name);
            return S_OK;
        });
    }

    // Only the modification date is used: `Describe` falls back on it.
    HRESULT SetContainerDates(DATE modified, DATE, DATE) override
    {
        m_modified = modified;
        return S_OK;
    }

    HRESULT SetProgressObserver(IExtProgressBridge* bridge) override
    {
        m_bridge = ComPtr<IExtProgressBridge>(bridge);
        return S_OK;
    }

    HRESULT OpenFile(BSTR path) override
    {
        // Closing first means that a failed open leaves nothing open, rather than the previous
        // archive.
        Close();
        return ComBoundary([&] {
            // The question goes through `this`, so an observer that is set or replaced after
            // opening is the one that gets asked.
            auto file = std::make_unique<CArchiveFile>([this] { return IsCancelled(); });
            const HRESULT hr = file->Open(ToNativePath(BstrView(path)));
            if (SUCCEEDED(hr)) {
                // Worked out before `m_file` is set, so an exception here still leaves the object
                // closed.
                m_unpackedName = UnpackedName(m_name.empty() ? BstrView(path) : m_name);
                m_file = std::move(file);
            }
            return hr;
        });
    }

    HRESULT Close() override
    {
        m_file.reset();
        m_results.clear();
        return Reset(nullptr);
    }

    // Rewinds the listing only; the open file and unfetched results stay.
    HRESULT Reset(void*) override
    {
        m_nextListed = 0;
        return S_OK;
    }

    HRESULT GetNextFileInfo(BSTR* path, BSTR* key, double* size, DATE* modified) override
    {
        DATE unused = kNoDate;
        return GetNextFileInfo(path, key, size, modified, &unused, &unused);
    }

    HRESULT GetNextFileInfo(BSTR* path, BSTR* key, double* size, DATE* modified, DATE* accessed,
                            DATE* created) override
    {
        return WhenOpen([&] {
            const Member* member = nullptr;
            // At the end or on a failure `m_nextListed` stays put, so the next call asks for the
            // same ordinal again.
            if (const HRESULT hr = m_file->List(m_nextListed, member); hr != S_OK) {
                return hr;
            }
            // Allocated before `Describe` gives the path away. If either allocation throws, the
            // caller has not been handed a string that nobody would free.
            Bstr ordinal(std::to_wstring(m_nextListed++));
            Describe(*member, *path, *size, *modified, *accessed, *created);
            *key = ordinal.Detach();
            return S_OK;
        });
    }

    HRESULT GetInfoForKey(BSTR key, BSTR* path, double* size, DATE* modified, DATE* accessed,
                          DATE* created) override
    {
        return WithMember(key, [&](const Member& member) {
            Describe(member, *path, *size, *modified, *accessed, *created);
        });
    }

    HRESULT GetBlockKey(BSTR key, LONG* blockKey) override
    {
        return WithMember(key, [&](const Member& member) { *blockKey = member.block; });
    }

    // A key that cannot be parsed gets the same answer as an ordinal beyond the last member.
    HRESULT ExtractFile(BSTR key, BSTR folder, BSTR name) override
    {
        return WhenOpen([&] {
            const auto ordinal = ParseKey(key);
            const Target target{ToNativePath(BstrView(folder)), ToNativeName(BstrView(name))};
            // The target path is joined as folder, slash, name, so a slash within the name would
            // lead to a different folder.
            if (target.folder.empty() || target.name.find('/') != std::string::npos) {
                return E_INVALIDARG;
            }
            return ordinal ? m_file->Extract(*ordinal, target) : kNoSuchMember;
        });
    }

    // Success means that the batch was run, not that its members were extracted: each one's
    // outcome waits in `m_results`. Old outcomes go first, even if the arguments are then refused.
    HRESULT ExtractFileList(SAFEARRAY* keys, SAFEARRAY* folders, SAFEARRAY* names) override
    {
        m_results.clear();
        if (!keys || !folders || !names) {
            return E_POINTER;
        }
        return WhenOpen(
            [&] { return ExtractBatch(Elements(*keys), Elements(*folders), Elements(*names)); });
    }

    // The caller takes over the key's string. S_FALSE means that no results are left.
    HRESULT GetNextResult(BSTR* key, HRESULT* result) override
    {
        if (m_results.empty()) {
            return S_FALSE;
        }
        *key = m_results.front().key.Detach();
        *result = m_results.front().result;
        m_results.pop_front();
        return S_OK;
    }

private:
    struct Result {
        Bstr key;
        HRESULT result;
    };

    template <class Body>
    HRESULT WhenOpen(Body body)
    {
        return m_file ? ComBoundary(body) : E_UNEXPECTED;
    }

    // Runs `use` only for a member that was found. Both a bad key and an ordinal past the end
    // arrive as S_FALSE, which becomes kNoSuchMember so that callers do not take it for success.
    template <class Use>
    HRESULT WithMember(BSTR key, Use use)
    {
        return WhenOpen([&] {
            const auto ordinal = ParseKey(key);
            const Member* member = nullptr;
            const HRESULT hr = ordinal ? m_file->Find(*ordinal, member) : S_FALSE;
            if (hr == S_OK) {
                use(*member);
            }
            return hr == S_FALSE ? kNoSuchMember : hr;
        });
    }

    // Dates fall back in a chain: a member with only a modification date reports it three times,
    // and one with none reports the container's date three times. An unknown size is reported as
    // 0.
    void Describe(const Member& member, BSTR& path, double& size, DATE& modified, DATE& accessed,
                  DATE& created) const
    {
        path =
            Bstr(ToMemberPath(m_file->IsCompressedFile() ? m_unpackedName : member.path)).Detach();
        size = static_cast<double>(member.size.value_or(0));
        modified = ToDate(member.modified, m_modified);
        accessed = ToDate(member.accessed, modified);
        created = ToDate(member.created, modified);
    }

    HRESULT ExtractBatch(std::span<const BSTR> keys, std::span<const BSTR> folders,
                         std::span<const BSTR> names)
    {
        if (folders.size() != keys.size() || names.size() != keys.size()) {
            return E_INVALIDARG;
        }
        std::vector<size_t> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        // Ascending ordinals let one forward pass serve the batch. Keys "7", "2", "10" give the
        // order 1, 0, 2; sorted as text, "10" would come first. Bad keys compare lowest. Results
        // follow this order and not the caller's, which is why each carries its key.
        std::ranges::sort(order, {}, [&](size_t i) { return ParseKey(keys[i]); });

        for (const size_t i : order) {
            // After a cancel the loop still runs on, so that every key gets a result.
            const HRESULT hr =
                IsCancelled() ? kCancelled : ExtractFile(keys[i], folders[i], names[i]);
            m_results.push_back({Bstr(BstrView(keys[i])), hr});
            ReportProgress(m_results.size(), keys.size());
        }
        return S_OK;
    }

    // Without an observer, or when the observer fails to answer, work goes on.
    bool IsCancelled() const
    {
        VARIANT_BOOL cancelled = VARIANT_FALSE;
        return m_bridge && SUCCEEDED(m_bridge->IsCancelled(&cancelled)) && cancelled;
    }

    void ReportProgress(size_t done, size_t total) const
    {
        if (m_bridge) {
            m_bridge->ReportProgress(static_cast<double>(done), static_cast<double>(total),
                                     nullptr);
        }
    }

    std::wstring m_name;
    std::string m_unpackedName;
    DATE m_modified = kNoDate;  ///< The file's own, for members that have none.
    ComPtr<IExtProgressBridge> m_bridge;
    std::unique_ptr<CArchiveFile> m_file;  ///< Null unless open.
    size_t m_nextListed = 0;
    std::deque<Result> m_results;  ///< Those of the last batch that were not fetched yet.
};

}  // namespace
}  // namespace pathmoor::archives

extern "C" PATHMOOR_EXPORT HRESULT VelCreateInstance(const wchar_t* className, IUnknown** object)
{
    using namespace pathmoor;
    if (!className || !object) {
        return E_POINTER;
    }
    *object = nullptr;
    if (!EqualsNoCase(className, archives::kClassName)) {
        return REGDB_E_CLASSNOTREG;
    }
    // The temporary pointer lets go of its reference at the end of the statement; the one that
    // QueryInterface adds is the caller's.
    return ComBoundary([&] {
        return MakeCom<archives::CArchiveExtension>()->QueryInterface(
            IID_IUnknown, reinterpret_cast<void**>(object));
    });
}
