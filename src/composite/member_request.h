#pragma once

// One request for the tokens of members. Each item ends up in one of two places:
//
//   m_available   its token exists already, or will with the extraction of a root that it shares
//   m_groups      for each composite, the (item, extraction) pairs that it is to extract in one
//                 call. For a sub item the pair holds its root, which may lie in an outer file.

#include <map>
#include <unordered_map>

#include "composite/container_composite.h"

namespace pathmoor {

class CResultItemWrapper;

/// Runs under the lock of its composite, and is used once.
class CMemberRequest {
public:
    /// `progress` may be null.
    CMemberRequest(Ptr<CContainerComposite> composite, ITokenExtractParms& parms,
                   IWorkProgress* progress)
        : m_composite(std::move(composite)), m_parms(parms), m_progress(progress)
    {}

    /// Extracts what lacks a usable token, stores the tokens on the items, and hands the extracted
    /// items and then the others to the list.
    HRESULT CheckTokensAvailable(const ItemVector& items, IItemTokenList& tokens);

private:
    struct Group {
        ItemVector items;
        ExtractFileVector files;  ///< One for each item.
        /// The index of the first file with each key. The files own the keys.
        std::unordered_map<std::wstring_view, size_t> byKey;
    };
    using CompositeExtractMap = std::map<Ptr<CContainerComposite>, Group>;

    static constexpr std::wstring_view kSource = CContainerComposite::kSource;

    bool IsCancelled() const { return m_progress && m_progress->IsCancelled(); }
    bool NeedsExtraction(const Ptr<IContainerItem>& item) const;

    void Add(const Ptr<IContainerItem>& item);
    void AddSubItem(const CResultItemWrapper& item);
    void Queue(const Ptr<CContainerComposite>& owner, const Ptr<IContainerItem>& item);
    Ptr<IContainerItem> FindQueuedItem(const Ptr<CContainerComposite>& owner,
                                       const std::wstring& key) const;
    HRESULT CreateExtractToMemoryInfo(const Ptr<CContainerComposite>& owner,
                                      const Ptr<IContainerItem>& item);

    HRESULT ExtractFileList();
    void MakeTokens(const Group& group) const;
    HRESULT AddExtractedItems(IItemTokenList& tokens) const;

    const Ptr<CContainerComposite> m_composite;
    ITokenExtractParms& m_parms;
    IWorkProgress* const m_progress;
    bool m_fileRequired = false;
    ItemVector m_available;
    CompositeExtractMap m_groups;
};

}  // namespace pathmoor
