#include "common/base_access_token.h"

#include <boost/make_shared.hpp>

#include "common/deletion.h"
#include "common/guard.h"
#include "common/paths.h"
#include "common/streams.h"
#include "pathmoor/tessary.h"

namespace pathmoor {

Ptr<CBaseAccessToken> CBaseAccessToken::Create(Fields fields)
{
    return boost::make_shared<CBaseAccessToken>(std::move(fields));
}

CBaseAccessToken::~CBaseAccessToken()
{
    DeleteTemp();
}

bool CBaseAccessToken::IsAvailable() const
{
    return !m_fields.realFolder.empty() ||
           (!m_fields.tempPath.empty() && FileExists(m_fields.tempPath));
}

void CBaseAccessToken::DeleteTemp()
{
    if (!m_fields.tempPath.empty()) {
        RequestTempFileDeletion(m_fields.tempPath);
        m_fields.tempPath.clear();
    }
}

HRESULT CBaseAccessToken::GetStream(Ptr<IQVStream>& stream)
{
    return Guarded(kSource, [&] {
        stream = m_fields.stream ? m_fields.stream : OpenStream();
        return S_OK;
    });
}

Ptr<IQVStream> CBaseAccessToken::OpenStream()
{
    if (m_text) {
        ComPtr<IStream> memory;
        ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, memory.Put()), L"Creating mem stream");
        auto stream = boost::make_shared<CCOMStream>(std::move(memory));
        ThrowIfFailed(WriteUnicodeText(*stream, *m_text), L"Copying text to stream");
        return stream;
    }
    Ptr<IFileStream> file = m_textStream;
    if (!file) {
        ThrowIfFailed(TESSARY::OpenRead(GetPath(), TRUE, file), L"Opening file for reading");
    }
    return boost::make_shared<CFileStreamWrapper>(std::move(file));
}

TextKind CBaseAccessToken::GetTextKind() const
{
    if (m_text) {
        return TextKind::kInMemory;
    }
    return m_textStream ? TextKind::kStream : TextKind::kNone;
}

void CBaseAccessToken::SetText(const std::wstring& text)
{
    m_text = text;
    m_textStream.reset();
}

Ptr<IAccessToken> CreateAccessToken(std::wstring name, std::wstring tempPath, bool hasItemName)
{
    return CBaseAccessToken::Create({.name = std::move(name),
                                     .tempPath = std::move(tempPath),
                                     .hasItemName = hasItemName,
                                     .hasFileData = true});
}

Ptr<IAccessToken> CreateStreamAccessToken(std::wstring name, Ptr<IQVStream> stream)
{
    return CBaseAccessToken::Create(
        {.name = std::move(name), .stream = std::move(stream), .hasFileData = true});
}

}  // namespace pathmoor
