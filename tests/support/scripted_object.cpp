// The scripted extension's calls in general, its options, and its open and close.

#include "support/scripted_object.h"

#include <algorithm>
#include <array>

namespace pathmoor::test {
namespace {

std::wstring DaysOf(DATE date)
{
    return std::to_wstring(static_cast<int>(date));
}

struct CallCountTraits : NullableTraits<std::atomic<int>*> {
    static void Free(std::atomic<int>* count) { --*count; }
};

/// No name in a script is longer.
using NameBuffer = std::array<char, 256>;

}  // namespace

ComPtr<IUnknown> CreateScriptedExtension(Ptr<Script> script)
{
    return MakeCom<CScriptedObject>(std::move(script)).As<IUnknown>();
}

std::string ReadWholeStream(IStream& stream)
{
    NameBuffer buffer{};
    ULONG read = 0;
    stream.Seek({}, STREAM_SEEK_SET, nullptr);
    stream.Read(buffer.data(), buffer.size(), &read);
    return {buffer.data(), read};
}

CScriptedObject::CScriptedObject(Ptr<Script> script) : m_script(std::move(script))
{
    ++m_script->liveObjects;
}

bool CScriptedObject::Offers(const IID& iid) const
{
    return iid == IID_IExtCompositeInterpreter ||
           std::ranges::any_of(m_script->interfaces, [&](const IID& own) { return own == iid; });
}

void* CScriptedObject::FindInterface(const IID& iid)
{
    return Offers(iid) ? CComObject::FindInterface(iid) : nullptr;
}

HRESULT CScriptedObject::Announce(std::string_view name, std::wstring_view argument)
{
    std::wstring text(name.begin(), name.end());
    m_script->calls.Add(argument.empty() ? text : text.append(L"(").append(argument) + L")");
    return m_script->onCall ? m_script->onCall({name, argument, m_bridge.Get()}) : S_OK;
}

HRESULT CScriptedObject::Call(std::string_view name, std::wstring_view argument,
                              const std::function<HRESULT()>& body)
{
    if (m_runningCalls++ > 0) {
        ++m_script->overlappingCalls;
    }
    const Owned<CallCountTraits> running(&m_runningCalls);
    const HRESULT hr = Announce(name, argument);
    return hr == S_OK && body ? body() : hr;
}

HRESULT CScriptedObject::Initialize(BSTR* text)
{
    return Call(__func__, {}, [&] { return Give(text, L"ready"); });
}

HRESULT CScriptedObject::Uninitialize()
{
    return Call(__func__, {});
}

HRESULT CScriptedObject::SetSearchAttachments(VARIANT_BOOL search)
{
    return Call(__func__, std::to_wstring(search));
}

HRESULT CScriptedObject::SetStripHtml(VARIANT_BOOL strip)
{
    return Call(__func__, std::to_wstring(strip));
}

HRESULT CScriptedObject::SetExtractOptions(ULONG flags)
{
    return Call(__func__, std::to_wstring(flags));
}

HRESULT CScriptedObject::SetSetupInfo(BSTR info)
{
    return Call(__func__, BstrView(info));
}

HRESULT CScriptedObject::SetXmlInfo(BSTR xml)
{
    return Call(__func__, BstrView(xml));
}

HRESULT CScriptedObject::SetBuildDate(DATE date)
{
    return Call(__func__, DaysOf(date));
}

HRESULT CScriptedObject::SetContainerName(BSTR name)
{
    return Call(__func__, BstrView(name));
}

HRESULT CScriptedObject::SetContainerDates(DATE modified, DATE accessed, DATE created)
{
    return Call(__func__, DaysOf(modified) + L',' + DaysOf(accessed) + L',' + DaysOf(created));
}

HRESULT CScriptedObject::SetProgressObserver(IExtProgressBridge* bridge)
{
    m_bridge = ComPtr<IExtProgressBridge>(bridge);
    return Call(__func__, {});
}

HRESULT CScriptedObject::OpenFile(BSTR path)
{
    return Call(__func__, BstrView(path), [&] {
        const FileHandle file(
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        NameBuffer buffer{};
        DWORD read = 0;
        if (!file || !ReadFile(file.Get(), buffer.data(), buffer.size(), &read, nullptr)) {
            return HRESULT_FROM_WIN32(GetLastError());
        }
        return Open({buffer.data(), read});
    });
}

HRESULT CScriptedObject::OpenStream(IStream* stream, BSTR name)
{
    return Call(__func__, BstrView(name), [&] {
        const HRESULT hr = Open(ReadWholeStream(*stream));
        m_stream = ComPtr<IStream>(SUCCEEDED(hr) ? stream : nullptr);
        return hr;
    });
}

HRESULT CScriptedObject::Open(const std::string& content)
{
    const auto found = m_script->files.find(content);
    if (found == m_script->files.end()) {
        return E_INVALIDARG;
    }
    m_file = &found->second;
    for (const ScriptedMember& member : m_file->members) {
        m_byKey.emplace(KeyOf(member), &member);
    }
    return S_OK;
}

HRESULT CScriptedObject::Close()
{
    return Call(__func__, {}, [&] {
        m_file = nullptr;
        m_byKey.clear();
        m_stream = nullptr;
        return S_OK;
    });
}

}  // namespace pathmoor::test
