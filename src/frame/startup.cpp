// Everything that is made when the library loads, in that order; unloading releases it in reverse.
// Nothing else happens at load: no thread starts and no configuration is read.

#include "frame/startup.h"

#include <boost/make_shared.hpp>

#include "common/process_wide.h"
#include "common/property_key_registry.h"
#include "composite/library_mgr.h"
#include "pathmoor/hollin.h"
#include "platform/file_time.h"
#include "platform/thread.h"
#include "search/file_type_list.h"

namespace pathmoor {
namespace {

/// The application object. The library has nothing to add to the framework's own start and end.
class CPathmoorLibApp final : public CWinApp {};

constexpr SYSTEMTIME kBuildDay{2019, 12, 0, 1, 0, 0, 0, 0};

Ptr<RES::ILanguageMgr> g_languageMgr;
Ptr<FEATURE::IFeatureMgr> g_featureMgr;
const Ptr<IGlobalMgr> g_globalMgr = HOLLIN::GetGlobalMgr(g_languageMgr, g_featureMgr);
CPropertyKeyRegistry g_propertyKeys;
const DATE g_buildDate = SystemTimeToDate(kBuildDay);
const Ptr<CQVCriticalSection> g_sharedItemMutex = boost::make_shared<CQVCriticalSection>();
CLibraryMgr g_libraryMgr;
CPathmoorLibApp g_application;
CQVCriticalSection g_factoryLock;
CQVCriticalSection g_monikerLock;
const CFileTypeListOwner g_fileTypeListOwner;

}  // namespace

IGlobalMgr* GetGlobalManager()
{
    return g_globalMgr.get();
}

const RES::ILanguageMgr* GetLanguageManager()
{
    return g_languageMgr.get();
}

CPropertyKeyRegistry& GetPropertyKeyRegistry()
{
    return g_propertyKeys;
}

DATE GetBuildDate()
{
    return g_buildDate;
}

CLibraryMgr& GetLibraryMgr()
{
    return g_libraryMgr;
}

const Ptr<CQVCriticalSection>& GetSharedItemMutex()
{
    return g_sharedItemMutex;
}

CQVCriticalSection& GetFactoryLock()
{
    return g_factoryLock;
}

CQVCriticalSection& GetMonikerLock()
{
    return g_monikerLock;
}

}  // namespace pathmoor
