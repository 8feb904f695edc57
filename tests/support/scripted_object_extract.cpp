// How the scripted extension delivers members: as files, in batches, as text and as streams.

#include <algorithm>
#include <span>

#include "support/scripted_object.h"

namespace pathmoor::test {
namespace {

/// Reads one member. Its calls count as its extension's, and fail once that is closed.
class CMemberStream final : public CComObject<IStream> {
public:
    CMemberStream(CScriptedObject* owner, std::string content)
        : m_owner(owner), m_content(std::move(content))
    {}

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override
    {
        return m_owner->Call(__func__, {}, [&] {
            if (!m_owner->IsOpen()) {
                return STG_E_READFAULT;
            }
            *read = static_cast<ULONG>(m_content.copy(static_cast<char*>(buffer), size, m_offset));
            m_offset += *read;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER distance, DWORD origin,
                                   ULARGE_INTEGER* position) override
    {
        return m_owner->Call(__func__, {}, [&] {
            const size_t origins[] = {0, m_offset, m_content.size()};
            m_offset = std::min<size_t>(origins[origin] + distance.QuadPart, m_content.size());
            if (position) {
                position->QuadPart = m_offset;
            }
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override
    {
        *clone = MakeCom<CMemberStream>(m_owner.Get(), m_content).Detach();
        return S_OK;
    }

    // NOLINTBEGIN(readability-named-parameter)
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    // NOLINTEND(readability-named-parameter)

private:
    ComPtr<CScriptedObject> m_owner;
    std::string m_content;
    size_t m_offset = 0;
};

std::span<BSTR> ElementsOf(const SAFEARRAY* array)
{
    return {static_cast<BSTR*>(array->pvData), array->rgsabound[0].cElements};
}

bool IsCancelled(IExtProgressBridge* bridge)
{
    VARIANT_BOOL cancelled = VARIANT_FALSE;
    return bridge && SUCCEEDED(bridge->IsCancelled(&cancelled)) && cancelled;
}

}  // namespace

HRESULT CScriptedObject::WriteMember(BSTR key, BSTR folder, BSTR name)
{
    // The file comes before the hook, so that a failure leaves something behind to clean up.
    const std::wstring path = std::wstring(BstrView(folder)) + L'\\' + name;
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (const HRESULT hr = Announce(__func__, BstrView(key)); hr != S_OK) {
        return hr;
    }
    const ScriptedMember* member = FindMember(key);
    DWORD written = 0;
    return file && member &&
                   WriteFile(file.Get(), member->content.data(),
                             static_cast<DWORD>(member->content.size()), &written, nullptr)
               ? S_OK
               : E_INVALIDARG;
}

HRESULT CScriptedObject::ExtractFile(BSTR key, BSTR folder, BSTR name)
{
    return Call(__func__, BstrView(key), [&] { return WriteMember(key, folder, name); });
}

HRESULT CScriptedObject::ExtractText(BSTR key, BSTR* text)
{
    return CallOnMember(__func__, key, [&](const ScriptedMember& member) {
        return Give(text, std::wstring(member.content.begin(), member.content.end()));
    });
}

HRESULT CScriptedObject::ExtractStream(BSTR key, IStream** stream)
{
    return CallOnMember(__func__, key, [&](const ScriptedMember& member) {
        *stream = MakeCom<CMemberStream>(this, member.content).Detach();
        return S_OK;
    });
}

HRESULT CScriptedObject::ExtractFileList(SAFEARRAY* keys, SAFEARRAY* folders, SAFEARRAY* names)
{
    std::wstring list;
    for (BSTR key : ElementsOf(keys)) {
        list.append(list.empty() ? L"" : L",").append(BstrView(key));
    }
    return Call(__func__, list, [&] {
        m_results.clear();
        HRESULT worst = S_OK;
        for (size_t i = 0; i < ElementsOf(keys).size() && !IsCancelled(m_bridge.Get()); ++i) {
            BSTR key = ElementsOf(keys)[i];
            const HRESULT hr = WriteMember(key, ElementsOf(folders)[i], ElementsOf(names)[i]);
            m_results.emplace_back(BstrView(key), hr);
            worst = std::min(worst, hr);
        }
        // Without single results, failing the whole batch is the only way to tell.
        return Offers(IID_IExtCompositeExtractResults) ? S_OK : worst;
    });
}

HRESULT CScriptedObject::GetNextResult(BSTR* key, HRESULT* result)
{
    return Call(__func__, {}, [&] {
        if (m_results.empty()) {
            return S_FALSE;
        }
        Give(key, m_results.back().first);
        *result = m_results.back().second;
        m_results.pop_back();
        return S_OK;
    });
}

}  // namespace pathmoor::test
