#include "platform/private_folder.h"

#include "platform/handle.h"
#include "platform/last_error.h"

namespace pathmoor {
namespace {

/// A `TOKEN_USER` with room for the id that it points to.
struct User {
    TOKEN_USER token;
    BYTE id[SECURITY_MAX_SID_SIZE];
};

/// An access list with room for one entry.
struct AccessList {
    ACL header;
    BYTE entry[sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
};

bool GetUser(User& user)
{
    FileHandle token;
    DWORD size = 0;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()) &&
           GetTokenInformation(token.Get(), TokenUser, &user, sizeof user, &size);
}

bool AllowOnly(const User& user, AccessList& list)
{
    return InitializeAcl(&list.header, sizeof list, ACL_REVISION) &&
           AddAccessAllowedAceEx(&list.header, ACL_REVISION,
                                 OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS,
                                 user.token.User.Sid);
}

/// The descriptor is protected: it inherits nothing from the parent folder.
bool Describe(AccessList& list, SECURITY_DESCRIPTOR& descriptor)
{
    return InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&descriptor, TRUE, &list.header, FALSE) &&
           SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

}  // namespace

HRESULT CreatePrivateFolder(const std::wstring& path)
{
    User user{};
    AccessList list{};
    SECURITY_DESCRIPTOR descriptor{};
    SECURITY_ATTRIBUTES security{sizeof security, &descriptor, FALSE};
    const bool made = GetUser(user) && AllowOnly(user, list) && Describe(list, descriptor) &&
                      CreateDirectoryW(path.c_str(), &security);
    return made ? S_OK : LastErrorResult();
}

}  // namespace pathmoor
