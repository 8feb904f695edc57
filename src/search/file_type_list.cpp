/*
 * Gives file names a shared type object, looked up by extension in a map that fills as new
 * extensions turn up. `GetFileTypeList` finds the list in the host's table or puts a new one
 * there, and the owner's destructor clears that place again.
 */
#include "search/file_type_list.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/host_services.h"
#include "common/paths.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"FileTypeList";
// Has to stay upper case, since `GetFileType` compares it with a key that has been through
// `ToUpper`.
constexpr std::wstring_view kWithoutExtension = L"*NOEXT*";

}  // namespace

void CFileTypeList::GetFileType(Ptr<CFileType>& type, const std::wstring& fileName)
{
    const std::wstring extension = ToUpper(GetExtension(fileName, kWithoutExtension));
    const CAutoLock lock(m_lock);
    // A new extension gets a null entry, which the next step fills in place. "a.pdf" and "b.PDF"
    // share the key "PDF" and so one "PDF File".
    Ptr<CFileType>& known = m_types[extension];
    if (!known) {
        known = boost::make_shared<CFileType>(
            CFileType{extension == kWithoutExtension ? L"File" : extension + L" File"});
    }
    type = known;
}

Ptr<CFileTypeList> GetFileTypeList()
{
    auto service = GetService<IUnknownMgr>(ServiceId::kFileTypeList);
    if (IGlobalMgr* manager = GetGlobalManager(); manager && !service) {
        service = boost::make_shared<CFileTypeList>();
        manager->SetService(ServiceId::kFileTypeList, service);
    }
    return boost::dynamic_pointer_cast<CFileTypeList>(service);
}

CFileTypeListOwner::~CFileTypeListOwner()
{
    Guarded(kSource, [] {
        if (GetService<CFileTypeList>(ServiceId::kFileTypeList)) {
            GetGlobalManager()->SetService(ServiceId::kFileTypeList, nullptr);
        }
        return S_OK;
    });
}

}  // namespace pathmoor
