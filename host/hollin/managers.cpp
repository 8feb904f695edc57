#include <map>
#include <mutex>

#include <boost/make_shared.hpp>

#include "pathmoor/hollin.h"

namespace pathmoor {
namespace {

class CGlobalMgr final : public IGlobalMgr {
public:
    // Both operations let go of a service only after unlocking: its destructor may call back.

    void GetService(Ptr<IUnknownMgr>& service, ServiceId id) override { service = Find(id); }

    void SetService(ServiceId id, const Ptr<IUnknownMgr>& service) override
    {
        Ptr<IUnknownMgr> replaced = service;
        const std::lock_guard lock(m_mutex);
        m_services[id].swap(replaced);
    }

private:
    Ptr<IUnknownMgr> Find(ServiceId id)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_services.find(id);
        return found == m_services.end() ? nullptr : found->second;
    }

    std::mutex m_mutex;
    std::map<ServiceId, Ptr<IUnknownMgr>> m_services;  ///< Guarded by `m_mutex`.
};

class CEnglishLanguageMgr final : public RES::ILanguageMgr {
public:
    const wchar_t* GetString(RES::StringId id) const override
    {
        using enum RES::StringId;
        switch (id) {
        case kFolderType:
            return L"File folder";
        case kMakingTokens:
            return L"Preparing files";
        case kItemLogTitle:
            return L"Searching";
        case kRenameTitle:
            return L"Rename";
        case kSeverityError:
            return L"Error";
        case kSeverityInfo:
            return L"Information";
        case kSeverityWarning:
            return L"Warning";
        case kExtracting:
            return L"Extracting";
        case kOutOfScope:
            return L"outside the scope of the search";
        case kContainerWarning:
            return L"Could not be opened as a container, so it was searched as a plain file";
        case kRenameLine:
            return L"Renaming";
        }
        return nullptr;
    }
};

struct Managers {
    Ptr<IGlobalMgr> global = boost::make_shared<CGlobalMgr>();
    Ptr<RES::ILanguageMgr> language = boost::make_shared<CEnglishLanguageMgr>();
    Ptr<FEATURE::IFeatureMgr> features = boost::make_shared<FEATURE::IFeatureMgr>();
};

/// Never destroyed: Hollin ends after the modules whose code its services would need to end.
const Managers& TheManagers()
{
    static const Managers* const kManagers = new Managers;
    return *kManagers;
}

}  // namespace
}  // namespace pathmoor

namespace HOLLIN {

Ptr<INTERNAL_IFC::IGlobalMgr> GetGlobalMgr(Ptr<RES::ILanguageMgr>& language,
                                           Ptr<FEATURE::IFeatureMgr>& features)
{
    const auto& managers = pathmoor::TheManagers();
    language = managers.language;
    features = managers.features;
    return managers.global;
}

}  // namespace HOLLIN
