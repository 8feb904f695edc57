// The half of the access token that writes, moves and copies its temporary file.

#include <optional>
#include <vector>

#include "common/base_access_token.h"
#include "common/deletion.h"
#include "common/format.h"
#include "common/guard.h"
#include "common/paths.h"
#include "common/streams.h"
#include "common/temp_names.h"
#include "common/unique_name.h"
#include "pathmoor/item.h"
#include "pathmoor/tessary.h"

namespace pathmoor {
namespace {

void CopyRemainder(IQVStream& source, IQVStream& file)
{
    constexpr uint32_t kBlockSize = 65536;
    std::vector<char> block(kBlockSize);
    for (;;) {
        uint32_t read = 0;
        ThrowIfFailed(source.Read(block.data(), kBlockSize, &read), L"");
        if (read == 0) {
            return;
        }
        ThrowIfFailed(WriteAll(file, block.data(), read), L"Writing buffer to file");
    }
}

/// Puts a stream at its start, and at its own end back where it stood. A stream that cannot seek
/// stays where it is.
class CRewound {
public:
    explicit CRewound(IQVStream& stream)
        : m_stream(stream), m_canSeek(SUCCEEDED(stream.Seek(0, SeekOrigin::kCurrent, &m_position)))
    {
        if (m_canSeek) {
            m_stream.Seek(0, SeekOrigin::kStart, nullptr);
        }
    }

    CRewound(const CRewound&) = delete;
    CRewound& operator=(const CRewound&) = delete;

    ~CRewound()
    {
        if (m_canSeek) {
            Guarded(L"BaseAccessToken", [&] {
                return m_stream.Seek(static_cast<int64_t>(m_position), SeekOrigin::kStart, nullptr);
            });
        }
    }

private:
    IQVStream& m_stream;
    uint64_t m_position = 0;
    bool m_canSeek;
};

void CopyWhole(IQVStream& source, IQVStream& file)
{
    std::optional<CAutoLock> lock;
    if (const auto* shared = dynamic_cast<CProtectedStream*>(&source)) {
        lock.emplace(*shared->GetSection());
    }
    const CRewound rewound(source);
    CopyRemainder(source, file);
}

void LogAndContinue(std::wstring_view attempt)
{
    const DWORD error = GetLastError();
    LogErrorMessage(E_FAIL, FormatString(L"{} failed... ({}) continuing", attempt, error), error);
}

/// Reserves a path named like the item, beside `path`; empty when there is none to be had.
std::wstring ReserveSimilarPath(const std::wstring& path, const std::wstring& itemName)
{
    std::wstring folder;
    SplitPath(path, &folder, nullptr);
    CNameFactory::CDirTarget target(folder);
    std::wstring prefix;
    std::wstring name;
    if (FAILED(MakeUniqueName(prefix, target, itemName, name))) {
        LogAndContinue(L"Creating file with similar name");
        return {};
    }
    return JoinPath(folder, name);
}

}  // namespace

std::wstring CBaseAccessToken::GetPath()
{
    std::wstring path;
    Guarded(kSource, [&] {
        if (!m_fields.realFolder.empty()) {
            path = JoinPath(m_fields.realFolder, m_fields.name);
            return S_OK;
        }
        m_pathHandedOut = true;
        if (m_fields.tempPath.empty()) {
            WriteTempCopy();
        }
        path = m_fields.tempPath;
        return S_OK;
    });
    return path;
}

void CBaseAccessToken::WriteTempCopy()
{
    if (GetTextKind() == TextKind::kNone && !m_fields.stream) {
        ThrowErrorMessage(Result::kInvalidPath, L"No data found when creating path");
    }
    std::wstring path;
    ThrowIfFailed(MakeTempFileName(m_fields.name, nullptr, path), L"Getting temp name");

    // Declared before the stream, so that after a failure the file is closed and then deleted.
    CTempFileOwner copy(path);
    Ptr<IFileStream> file;
    ThrowIfFailed(TESSARY::OpenFileStream(path, TRUE, TRUE, FALSE, TRUE, TRUE, file),
                  L"Opening temp msg file");
    WriteContent(file);
    ThrowIfFailed(file->Close(), L"Closing temp file");
    m_fields.tempPath = copy.Detach();
}

void CBaseAccessToken::WriteContent(const Ptr<IFileStream>& file) const
{
    CFileStreamWrapper target(file);
    if (m_text) {
        ThrowIfFailed(WriteUnicodeText(target, *m_text), L"Copying message to stream");
    } else if (m_textStream) {
        ThrowIfFailed(CopyStream(*m_textStream, *file), L"Copying text stream to file");
    } else {
        CopyWhole(*m_fields.stream, target);
    }
}

// The reserved file is overwritten and never deleted first: in that gap another thread could
// reserve the same name.
HRESULT CBaseAccessToken::CreateSimilarNamedToken(const Ptr<IContainerItem>& item,
                                                  Ptr<IAccessToken>& token)
{
    return Guarded(kSource, [&] {
        if (HasItemName() || FAILED(GetStatus())) {
            token = shared_from_this();
            return S_OK;
        }
        const bool mayMove = !m_pathHandedOut;
        const std::wstring path = GetPath();
        if (path.empty()) {
            ThrowFailure(Result::kInvalidPath, L"Getting path to copy");
        }
        const std::wstring itemName = dynamic_cast<IContainerItemAttributes&>(*item).GetFileName();
        const std::wstring similar = ReserveSimilarPath(path, itemName);
        if (similar.empty() || (mayMove && MoveTo(similar))) {
            token = shared_from_this();
        } else if (CopyFileW(path.c_str(), similar.c_str(), FALSE)) {
            token = CreateAccessToken(itemName, similar, true);
        } else {
            LogAndContinue(L"Copying file");
            TryDeleteFile(similar);
            token = shared_from_this();
        }
        return S_OK;
    });
}

bool CBaseAccessToken::MoveTo(const std::wstring& path)
{
    if (!MoveFileExW(m_fields.tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        LogAndContinue(L"Moving file");
        return false;
    }
    m_fields.tempPath = path;
    m_fields.hasItemName = true;
    return true;
}

}  // namespace pathmoor
