// The smallest host: `minimal_host TEXT` prints the files below the current folder that hold TEXT.
// host/cli is the full one, with archives, progress, cancelling and messages.

#include <algorithm>
#include <array>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>

#include <boost/make_shared.hpp>

#include "pathmoor/pathmoor.h"

using namespace pathmoor;

namespace {

/// Where to search: one folder, with no levels of names below it.
class CFolder final : public ISearchLocation {
public:
    std::wstring GetPath() const override { return L"."; }
    LocationType GetLocationType() const override { return LocationType::kPath; }
    bool IsLastLevel(int32_t) const override { return true; }
    std::wstring GetLevelName(int32_t) const override { return {}; }
    HRESULT MatchLevelName(const std::wstring&, int32_t) const override { return S_FALSE; }
    HRESULT MatchPath(const std::wstring&, bool, bool) const override { return S_FALSE; }
    std::wstring GetDeviceId() const override { return {}; }
};

/// What to search for. Each content thread has a searcher of its own.
class CTextSearcher final : public IContentSearcher, private ITokenExtractParms {
public:
    explicit CTextSearcher(std::string text) : m_text(std::move(text)) {}

    HRESULT SearchItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                       bool) override
    {
        m_matched = false;
        Ptr<IAccessToken> token;
        Ptr<IQVStream> stream;
        HRESULT hr = container->GetAccessToken(item, &token, this, nullptr);
        if (SUCCEEDED(hr)) {
            hr = token->GetStream(stream);
        }
        return FAILED(hr) ? hr : Search(*stream);
    }

    bool IsItemMatched() const override { return m_matched; }
    bool HandlesErrors() const override { return false; }
    void SetRunningStatus(IRunningStatus*) override {}

private:
    HRESULT Search(IQVStream& stream)
    {
        std::string window;
        std::array<char, 65536> block{};
        uint32_t read = 0;
        HRESULT hr = S_OK;
        while (!m_matched && SUCCEEDED(hr = stream.Read(block.data(), block.size(), &read)) &&
               read > 0) {
            // The end of the last block stays, for a match that lies across two.
            window.erase(0, window.size() - std::min(window.size(), m_text.size()));
            m_matched = window.append(block.data(), read).find(m_text) != std::string::npos;
        }
        return hr;
    }

    bool IsFileRequired() const override { return false; }
    bool IsSubItemTokenShared() const override { return false; }
    bool IsContinueOnError() const override { return false; }
    bool IsStreamAllowed() const override { return true; }

    std::string m_text;
    bool m_matched = false;
};

/// Names in UTF-8, whatever the locale: the wide streams of the C library turn every character
/// that the locale cannot hold into '?', and a program starts in the C locale, which holds ASCII.
std::string ToUtf8(const std::wstring& text)
{
    constexpr std::array<unsigned, 4> kLeads = {0x00, 0xC0, 0xE0, 0xF0};
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<char32_t>(text[i]);
        // Where wchar_t holds UTF-16, a pair of surrogates is one character.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        }
        const int more = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        bytes += static_cast<char>(kLeads[more] | code >> (6 * more));
        for (int shift = 6 * (more - 1); shift >= 0; shift -= 6) {
            bytes += static_cast<char>(0x80 | (code >> shift & 0x3F));
        }
    }
    return bytes;
}

/// Receives the files that match, from several content threads at once.
class CPrinter final : public IContainerItemList {
public:
    void AddContainerItem(IContainer*, const Ptr<IContainerItem>& item) override { AddItem(item); }
    void Clear() override {}

    void AddItem(const Ptr<IContainerItem>& item) override
    {
        const auto& attributes = dynamic_cast<IContainerItemAttributes&>(*item);
        const std::lock_guard lock(m_mutex);
        std::cout << ToUtf8(item->GetMoniker()->GetDisplayPath() + attributes.GetName()) << '\n';
    }

private:
    std::mutex m_mutex;
};

/// Answers the library's questions about the search.
class CSearch final : public IResultMgr,
                      public ITraverseMgr,
                      public ISearchSettings,
                      public IRunningStatus {
public:
    explicit CSearch(std::string text) : m_text(std::move(text)) {}

    HRESULT GetInclusionBatch(LocationVector& batch, IRunningStatus*) override
    {
        batch = std::exchange(m_locations, {});
        return batch.empty() ? S_FALSE : S_OK;
    }

    HRESULT CreateContentSearcher(Ptr<IContentSearcher>& searcher) override
    {
        searcher = boost::make_shared<CTextSearcher>(m_text);
        return S_OK;
    }

    SearchType GetSearchType() override { return SearchType::kContent; }
    ScheduleMode GetScheduleMode() override { return ScheduleMode::kScheduler; }
    bool IsRecursive() override { return true; }
    int32_t GetMaxThreads() const override { return 4; }
    int32_t GetMaxDepth() const override { return 256; }
    uint64_t GetDeferredLimit() const override { return 1000; }

    // Everything is wanted, and no link is followed.
    bool IsContainerInScope(const Ptr<IContainer>&) override { return true; }
    bool AcceptItem(IContainer*, const Ptr<IContainerItemAttributes>&) override { return true; }
    bool IsPathTraversable(const std::wstring&, bool, bool) override { return true; }
    HRESULT GetExclusionBatch(LocationVector&, IRunningStatus*) override { return S_FALSE; }
    FilterVector GetInclusionFilters() override { return {}; }
    FilterVector GetExclusionFilters() override { return {}; }
    bool FollowReparsePoints() override { return false; }
    bool FollowShortcuts() override { return false; }
    bool SearchShortcutTargets() override { return false; }
    bool SkipHiddenSystemReparsePoints() override { return true; }

    // Nobody watches or cancels.
    IObserver* GetObserver() override { return nullptr; }
    Ptr<ISearchNotifier> GetNotifier() override { return nullptr; }
    bool IsCancelled() override { return false; }
    bool ShouldStop() override { return false; }
    uint64_t GetFirstProgressCount() override { return 0; }
    uint64_t GetSecondProgressCount() override { return 0; }
    void EndLocationGroup(const std::wstring&) override {}

    // These matter to other modes, to composite files, or to the host alone.
    void SetOnePhaseSearch(bool) override {}
    bool IsOnePhaseSearch() override { return false; }
    Ptr<ISortSpec> GetSortSpec() const override { return nullptr; }
    bool WantsItemToken(const Ptr<IContainerItem>&) override { return false; }
    // No interpreter is registered here. A host that registers one has to give traverse data, whose
    // container comes from `IPathmoorLibData::GetContainer` (see host/cli/result_mgr.cpp), or most
    // members of its composite files go unsearched, and only a log would say so.
    HRESULT GetTraverseData(Ptr<ITraverseData>&) override { return E_NOTIMPL; }
    HRESULT GetMatchingPaths(const std::wstring&, LocationVector&) override { return S_OK; }
    bool GetImmediateSearchFlag() override { return false; }
    bool GetScheduledSearchFlag() override { return false; }
    bool GetTraverseFlag() override { return false; }
    Ptr<IResultSource> GetResultSource() override { return nullptr; }

private:
    std::string m_text;
    LocationVector m_locations{boost::make_shared<CFolder>()};
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: minimal_host TEXT\n";
        return 2;
    }
    Ptr<IPathmoorLibData> library;
    PATHMOORLIB::InitPathmoorData(library);

    CPrinter results;
    CSearch search(argv[1]);
    return SUCCEEDED(library->Search(&results, &search, &search, &search)) ? 0 : 1;
}
