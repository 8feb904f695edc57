#include "common/host_services.h"

namespace pathmoor {

Ptr<ILogMgr> GetLogMgr()
{
    return GetService<ILogMgr>(ServiceId::kLogMgr);
}

Ptr<IQVLog> GetLog()
{
    Ptr<IQVLog> log;
    if (const auto manager = GetLogMgr()) {
        manager->GetLog(log);
    }
    return log;
}

Ptr<IMemoryMgr> GetMemoryMgr()
{
    return GetService<IMemoryMgr>(ServiceId::kMemoryMgr);
}

Ptr<IDeleteFileMgr> GetHostDeleteFileMgr()
{
    return GetService<IDeleteFileMgr>(ServiceId::kDeleteFileMgr);
}

const wchar_t* GetLanguageString(RES::StringId id)
{
    const RES::ILanguageMgr* language = GetLanguageManager();
    if (!language) {
        return L"<no language>";
    }
    const wchar_t* text = language->GetString(id);
    return text ? text : L"";
}

}  // namespace pathmoor
