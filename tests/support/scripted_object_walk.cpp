// How the scripted extension walks and describes folders and members.

#include "support/scripted_object.h"

namespace pathmoor::test {
namespace {

HRESULT Describe(const ScriptedMember& member, BSTR* path, double* size, DATE* modified,
                 DATE* accessed, DATE* created)
{
    *size = member.size.value_or(static_cast<double>(member.content.size()));
    *modified = member.modified;
    *accessed = member.accessed;
    *created = member.created;
    return Give(path, member.path);
}

}  // namespace

const ScriptedMember* CScriptedObject::FindMember(BSTR key)
{
    // As a real extension would, it goes back to the outer file for each member.
    if (m_stream && !m_script->files.contains(ReadWholeStream(*m_stream))) {
        return nullptr;
    }
    const auto found = m_byKey.find(BstrView(key));
    return found == m_byKey.end() ? nullptr : found->second;
}

HRESULT CScriptedObject::CallOnMember(std::string_view name, BSTR key,
                                      const std::function<HRESULT(const ScriptedMember&)>& body)
{
    return Call(name, BstrView(key), [&] {
        const ScriptedMember* member = FindMember(key);
        return member ? body(*member) : E_INVALIDARG;
    });
}

HRESULT CScriptedObject::Reset(void* /*reserved*/)
{
    // Back to the root as well, so that a caller who does not select again is found out.
    return Call(__func__, {}, [&] {
        m_selectedFolder.clear();
        m_nextMember = 0;
        return S_OK;
    });
}

HRESULT CScriptedObject::SelectFolder(BSTR key)
{
    return Call(__func__, BstrView(key), [&] {
        m_selectedFolder = BstrView(key);
        m_nextFolder = 0;
        m_nextMember = 0;
        return S_OK;
    });
}

HRESULT CScriptedObject::GetNextFolder(BSTR* name, BSTR* key)
{
    return Call(__func__, {}, [&] {
        while (m_nextFolder < m_file->folders.size()) {
            const ScriptedFolder& folder = m_file->folders[m_nextFolder++];
            if (folder.parent == m_selectedFolder) {
                Give(name, folder.name);
                return Give(key, folder.key);
            }
        }
        return S_FALSE;
    });
}

HRESULT CScriptedObject::GetNextFileInfo(BSTR* path, BSTR* key, double* size, DATE* modified)
{
    DATE unwanted = 0;
    return GetNextFileInfo(path, key, size, modified, &unwanted, &unwanted);
}

HRESULT CScriptedObject::GetNextFileInfo(BSTR* path, BSTR* key, double* size, DATE* modified,
                                         DATE* accessed, DATE* created)
{
    return Call(__func__, {}, [&] {
        const bool hasFolders = Offers(IID_IExtCompositeFolders);
        while (m_nextMember < m_file->members.size()) {
            const ScriptedMember& member = m_file->members[m_nextMember++];
            if (!hasFolders || member.folder == m_selectedFolder) {
                Give(key, KeyOf(member));
                return Describe(member, path, size, modified, accessed, created);
            }
        }
        return S_FALSE;
    });
}

HRESULT CScriptedObject::GetInfoForKey(BSTR key, BSTR* path, double* size, DATE* modified,
                                       DATE* accessed, DATE* created)
{
    return CallOnMember(__func__, key, [&](const ScriptedMember& member) {
        return Describe(member, path, size, modified, accessed, created);
    });
}

HRESULT CScriptedObject::GetBlockKey(BSTR key, LONG* blockKey)
{
    return CallOnMember(__func__, key, [&](const ScriptedMember& member) {
        *blockKey = member.blockKey;
        return S_OK;
    });
}

HRESULT CScriptedObject::GetItemFlags(BSTR key, ULONG* flags)
{
    return CallOnMember(__func__, key, [&](const ScriptedMember& member) {
        *flags = member.flags;
        return S_OK;
    });
}

HRESULT CScriptedObject::GetRootKey(BSTR key, BSTR* rootKey)
{
    return CallOnMember(
        __func__, key, [&](const ScriptedMember& member) { return Give(rootKey, member.rootKey); });
}

}  // namespace pathmoor::test
