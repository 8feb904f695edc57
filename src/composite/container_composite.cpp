// The composite's open, and its answers as an item.

#include "composite/container_composite.h"

#include <boost/make_shared.hpp>

#include "common/base_access_token.h"
#include "common/guard.h"
#include "composite/composite_folder.h"
#include "platform/file_time.h"

namespace pathmoor {
namespace {

/// Now, in whole seconds.
FILETIME GetCurrentFileTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalDateToFileTime(SystemTimeToDate(now));
}

}  // namespace

Ptr<IMoniker> ExtendMoniker(const IMoniker& base, const Ptr<IMonikerEntry>& entry)
{
    Ptr<IMoniker> moniker = base.Clone();
    moniker->AppendEntry(entry);
    return moniker;
}

Ptr<CContainerComposite> CreateCompositeContainer(Ptr<IMoniker> parentMoniker,
                                                  const Ptr<IMonikerEntry>& entry)
{
    return boost::make_shared<CContainerComposite>(std::move(parentMoniker), entry);
}

CContainerComposite::CContainerComposite(Ptr<IMoniker> parentMoniker,
                                         const Ptr<IMonikerEntry>& entry)
    : m_moniker(ExtendMoniker(*parentMoniker, entry)), m_parentMoniker(std::move(parentMoniker))
{}

HRESULT CContainerComposite::Open(const Ptr<IContainer>& parent,
                                  const Ptr<ICompositeInterpreter>& interpreter,
                                  Ptr<IContainer>& root,
                                  const Ptr<IContainerItemAttributes>& attributes,
                                  IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        const CAutoLock lock(m_lock);
        if (HasAccessToken()) {
            return S_OK;
        }
        const auto self = shared_from_this();
        m_attributes = attributes;
        if (!m_attributes) {
            ThrowIfFailed(parent->GetItemAttributes(GetKey(), m_attributes),
                          L"Getting attributes for this container");
        }
        CTokenExtractParms parms;
        parms.streamAllowed = true;
        const HRESULT fetched = parent->GetAccessToken(self, &m_openedToken, &parms, progress);
        ThrowIfFailed(FAILED(fetched) || m_openedToken ? fetched : E_FAIL,
                      L"Getting access token for container");
        SetAccessToken(m_openedToken);

        m_interpreter = interpreter;
        const HRESULT hr = ThrowIfFailed(m_interpreter->Open(m_openedToken, self),
                                         L"Opening file with interpreter");
        m_parent = parent;
        root = CreateCompositeRootFolder(self, L"", L"");
        m_rootMoniker = root->GetMoniker();
        return hr;
    });
}

HRESULT CContainerComposite::GetMemberAttributes(const std::wstring& key,
                                                 Ptr<IContainerItemAttributes>& attributes)
{
    const CAutoLock lock(m_lock);
    return m_interpreter->GetItemInfo(key, attributes);
}

uint64_t CContainerComposite::GetSize() const
{
    return m_attributes ? m_attributes->GetSize() : 0;
}

FILETIME CContainerComposite::GetModifiedTime() const
{
    return m_attributes ? m_attributes->GetModifiedTime() : GetCurrentFileTime();
}

FILETIME CContainerComposite::GetCreatedTime() const
{
    return m_attributes ? m_attributes->GetCreatedTime() : GetCurrentFileTime();
}

FILETIME CContainerComposite::GetAccessedTime() const
{
    return m_attributes ? m_attributes->GetAccessedTime() : GetCurrentFileTime();
}

AccessType CContainerComposite::GetAccessType() const
{
    const auto token = GetAccessToken();
    return token ? token->GetOrigin() : AccessType::kNone;
}

std::wstring CContainerComposite::GetFileName() const
{
    return m_attributes ? m_attributes->GetFileName() : GetName();
}

std::wstring CContainerComposite::GetKey() const
{
    const std::wstring key = m_moniker->GetLastEntry()->GetKey();
    return key.empty() ? GetName() : key;
}

std::wstring CContainerComposite::GetFolder() const
{
    return m_attributes ? m_attributes->GetFolder() : std::wstring();
}

uint32_t CContainerComposite::GetCompositeAttributes() const
{
    return m_attributes ? m_attributes->GetCompositeAttributes() : 0;
}

std::wstring CContainerComposite::GetExtraInfo() const
{
    return m_attributes ? m_attributes->GetExtraInfo() : std::wstring();
}

void CContainerComposite::SetResultSource(const Ptr<IResultSource>& source)
{
    if (m_attributes) {
        m_attributes->SetResultSource(source);
    }
}

Ptr<IResultSource> CContainerComposite::GetResultSource() const
{
    return m_attributes ? m_attributes->GetResultSource() : nullptr;
}

Ptr<IContainerItemAttributes> CContainerComposite::Clone() const
{
    return m_attributes ? m_attributes->Clone() : nullptr;
}

void CContainerComposite::SetAccessToken(const Ptr<IAccessToken>& token)
{
    // The old token goes after the mutex is free: its stream takes the outer composite's lock.
    Ptr<IAccessToken> other = token;
    const std::lock_guard lock(m_tokenMutex);
    m_token.swap(other);
}

Ptr<IAccessToken> CContainerComposite::GetAccessToken() const
{
    const std::lock_guard lock(m_tokenMutex);
    return m_token;
}

}  // namespace pathmoor
