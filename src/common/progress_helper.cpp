#include "common/progress_helper.h"

#include <algorithm>
#include <utility>

#include <boost/make_shared.hpp>

namespace pathmoor {

CProgressHelper::CProgressHelper(IRunningStatus* status)
{
    if (status) {
        AddPredicate([status] { return status->IsCancelled(); });
    }
}

CProgressHelper::CProgressHelper(IWorkProgress* parent) : m_parent(parent)
{
    if (parent) {
        AddPredicate([parent] { return parent->IsCancelled(); });
    }
}

void CProgressHelper::AddPredicate(std::function<bool()> isCancelled)
{
    m_predicates.push_back(std::move(isCancelled));
}

bool CProgressHelper::IsCancelled()
{
    return std::ranges::any_of(m_predicates, [](const auto& isCancelled) { return isCancelled(); });
}

void CProgressHelper::SetProgress(int64_t done, int64_t total, const wchar_t* text)
{
    if (m_parent) {
        m_parent->SetProgress(done, total, text);
    }
}

void CProgressHelper::ReportStatus(uint32_t kind, int64_t value, const wchar_t* text)
{
    if (m_parent) {
        m_parent->ReportStatus(kind, value, text);
    }
}

void CProgressHelper::CreateChild(Ptr<IWorkProgress>& child, int64_t index, int64_t count,
                                  const wchar_t* text)
{
    if (m_parent) {
        m_parent->CreateChild(child, index, count, text);
    } else {
        child = MakeOwnChild();
    }
}

void CProgressHelper::CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total,
                                    int64_t size, const wchar_t* text)
{
    if (m_parent) {
        m_parent->CreateChildEx(child, done, total, size, text);
    } else {
        child = MakeOwnChild();
    }
}

Ptr<IWorkProgress> CProgressHelper::MakeOwnChild()
{
    return boost::make_shared<CProgressHelper>(static_cast<IRunningStatus*>(this));
}

}  // namespace pathmoor
