#pragma once

#include <string>
#include <unordered_map>

#include "pathmoor/lock.h"
#include "pathmoor/services.h"

namespace pathmoor {

struct CFileType {
    std::wstring name;  ///< Such as "PDF File".
    uint32_t reserved = 0;
};

/// The type names of files, by extension. Any thread may use it.
class CFileTypeList final : public IUnknownMgr {
public:
    void GetFileType(Ptr<CFileType>& type, const std::wstring& fileName);

private:
    std::unordered_map<std::wstring, Ptr<CFileType>> m_types;  ///< Guarded by m_lock.
    CQVCriticalSection m_lock;
};

/// The list in the host's table of services, which is put there on first need. Null without a
/// table, or when its place holds something else.
Ptr<CFileTypeList> GetFileTypeList();

/// Takes the list out of the host's table when it ends. The table may outlive the library, in which
/// the list's code lives.
class CFileTypeListOwner {
public:
    CFileTypeListOwner() = default;
    CFileTypeListOwner(const CFileTypeListOwner&) = delete;
    CFileTypeListOwner& operator=(const CFileTypeListOwner&) = delete;
    ~CFileTypeListOwner();
};

}  // namespace pathmoor
