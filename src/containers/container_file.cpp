#include "containers/container_file.h"

#include <typeinfo>
#include <utility>

#include <boost/make_shared.hpp>

#include "common/cached_file_list.h"
#include "common/cached_value_list.h"
#include "common/guard.h"
#include "containers/folder/dir_item_attributes.h"
#include "containers/moniker.h"
#include "platform/prefetch.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ContainerFile";
/// Goes to the line source with the item's mutex. Its meaning is the source's.
constexpr int32_t kLineSourceValue = 100;

// The files of a folder share its moniker, and with it the count of its last entry, which a copy
// of the entry would make every thread that asks a file for its kind write to.
bool EndsInComposite(const IMoniker& moniker)
{
    if (typeid(moniker) == typeid(CMoniker)) {
        return static_cast<const CMoniker&>(moniker).EndsInComposite();
    }
    return moniker.GetCount() > 0 && moniker.GetLastEntry()->IsComposite();
}

uint64_t NextSerial()
{
    static constinit std::atomic<uint64_t> last = 1;
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

CContainerFile::CContainerFile(Ptr<IMoniker> moniker, Ptr<IContainerItemAttributes> attributes)
    : m_moniker(std::move(moniker)), m_attributes(std::move(attributes)), m_serial(NextSerial())
{}

CContainerFile::~CContainerFile() = default;

void CContainerFile::PrefetchForRelease() const
{
    PrefetchForWriting(this, sizeof(*this));
    PrefetchForWriting(m_attributes.get(), sizeof(CDirItemAttributes));
}

CCachedValueList& CContainerFile::MakeValues()
{
    CCachedValueList* values = m_values.load(std::memory_order_acquire);
    if (values) {
        return *values;
    }
    auto fresh = std::make_unique<CCachedValueList>(m_mutex);
    if (!m_values.compare_exchange_strong(values, fresh.get(), std::memory_order_acq_rel)) {
        return *values;
    }
    m_valuesOwner = std::move(fresh);
    return *m_valuesOwner;
}

template <class T>
Ptr<T> CContainerFile::GetValue() const
{
    const CCachedValueList* values = m_values.load(std::memory_order_acquire);
    return values ? values->GetValue<T>() : nullptr;
}

template <class T>
void CContainerFile::SetValue(const Ptr<T>& value)
{
    if (value || m_values.load(std::memory_order_acquire)) {
        MakeValues().SetValue(value);
    }
}

uint32_t CContainerFile::GetItemType() const
{
    const bool isMember = m_moniker && EndsInComposite(*m_moniker);
    return isMember ? ItemKind::kCompositeMember : ItemKind::kFile;
}

uint64_t CContainerFile::GetMemorySize() const
{
    const Ptr<ILineList> lines = GetLineList();
    const Ptr<ISearchContentStats> stats = GetContentStats();
    return sizeof(*this) + m_attributes->GetMemorySize() + (lines ? lines->GetMemorySize() : 0) +
           (stats ? stats->GetMemorySize() : 0);
}

uint32_t CContainerFile::GetCompositeAttributes() const
{
    return m_attributes->GetCompositeAttributes();
}

void CContainerFile::SetResultSource(const Ptr<IResultSource>& source)
{
    m_attributes->SetResultSource(source);
}

void CContainerFile::SetTextSearchable(bool searchable)
{
    m_attributes->SetTextSearchable(searchable);
}

void CContainerFile::Rename(const std::wstring& name)
{
    if (auto* modifiable = dynamic_cast<IContainerItemAttributesModifiable*>(m_attributes.get())) {
        modifiable->Rename(name);
    }
}

uint64_t CContainerFile::GetRenameTime() const
{
    const auto* modifiable = dynamic_cast<IContainerItemAttributesModifiable*>(m_attributes.get());
    return modifiable ? modifiable->GetRenameTime() : 0;
}

ICachedValueList* CContainerFile::GetValueCache()
{
    return &MakeValues();
}

ICachedFileList* CContainerFile::GetCachedFileList()
{
    m_mutex.MakeOwn();
    const CItemLock lock(m_mutex);
    Ptr<ICachedFileList> files = GetValue<ICachedFileList>();
    if (!files) {
        files = boost::make_shared<CCachedFileList>(m_mutex, m_serial);
        SetValue(files);
    }
    return files.get();
}

bool CContainerFile::HasCachedFileList() const
{
    return GetValue<ICachedFileList>() != nullptr;
}

HRESULT CContainerFile::SetLineList(const Ptr<ILineList>& lines,
                                    const Ptr<ISearchContentStats>& stats)
{
    m_mutex.MakeOwn();
    const CItemLock lock(m_mutex);
    SetContentStats(stats);
    SetValue(lines);
    if (lines) {
        lines->SetParentMutex(this);
    }
    return S_OK;
}

void CContainerFile::SetContentStats(const Ptr<ISearchContentStats>& stats)
{
    Guarded(kSource, [&] {
        if (stats && stats->HasText()) {
            MoveTextToToken(*stats);
        }
        SetValue(stats);
        return S_OK;
    });
}

void CContainerFile::MoveTextToToken(ISearchContentStats& stats) const
{
    const auto token = boost::dynamic_pointer_cast<ITextAccessToken>(GetAccessToken());
    if (!token) {
        return;
    }
    if (token->GetTextKind() == TextKind::kNone) {
        token->SetText(stats.GetText());
    }
    stats.ClearText();
}

Ptr<ISearchContentStats> CContainerFile::GetContentStats() const
{
    return GetValue<ISearchContentStats>();
}

Ptr<ILineList> CContainerFile::GetLineList() const
{
    return GetValue<ILineList>();
}

uint32_t CContainerFile::GetLineCount() const
{
    const Ptr<ILineList> lines = GetLineList();
    return lines ? lines->GetCount() : 0;
}

bool CContainerFile::GetContentFlag() const
{
    const Ptr<ISearchContentStats> stats = GetContentStats();
    if (!stats) {
        return false;
    }
    const CItemLock lock(m_mutex);
    return stats->GetContentFlag();
}

uint32_t CContainerFile::GetContentState() const
{
    const Ptr<ISearchContentStats> stats = GetContentStats();
    return stats ? stats->GetContentState() : kInitialContentState;
}

HRESULT CContainerFile::RunLineSearch(IUnknownIfc* argument, ILineSource* source)
{
    const Ptr<IUnknownIfc> handle = source->AcquireHandle(GetMutex(), kLineSourceValue);
    if (!handle) {
        return E_FAIL;
    }
    const Ptr<ILineList> lines = GetLineList();
    const Ptr<ISearchContentStats> stats = GetContentStats();
    if (lines && stats && !stats->IsLineSearchDone()) {
        stats->ReleaseData();
        const HRESULT hr = lines->Search(argument, source);
        MoveTokenTextToFile();
        stats->SetLineSearchDone(SUCCEEDED(hr));
    }
    return S_OK;
}

// Asking for the path writes the file, unless the token has one already. Without a file, the text
// in memory is the only copy.
void CContainerFile::MoveTokenTextToFile() const
{
    const Ptr<IAccessToken> token = GetAccessToken();
    auto* text = dynamic_cast<ITextAccessToken*>(token.get());
    if (text && text->GetTextKind() == TextKind::kInMemory && !token->GetPath().empty()) {
        text->ClearText();
    }
}

void CContainerFile::SetAccessToken(const Ptr<IAccessToken>& token)
{
    SetValue(token);
}

Ptr<IAccessToken> CContainerFile::GetAccessToken() const
{
    return GetValue<IAccessToken>();
}

void CContainerFile::SetParentItem(const Ptr<IContainerItem>& parent)
{
    SetValue(parent);
}

Ptr<IContainerItem> CContainerFile::GetParentItem() const
{
    return GetValue<IContainerItem>();
}

Ptr<IScopedLock> CContainerFile::GetScopedLock() const
{
    return boost::make_shared<CItemLock>(m_mutex);
}

}  // namespace pathmoor
