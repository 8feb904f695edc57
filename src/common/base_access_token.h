#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <boost/enable_shared_from_this.hpp>

#include "pathmoor/access_token.h"

namespace pathmoor {

/// The library's one access token. Its content is the first of these that it has: a real file, a
/// temporary copy that it owns, text, a text stream, a stream of bytes.
class CBaseAccessToken final : public IAccessToken,
                               public ITemporaryAccessToken,
                               public ITextAccessToken,
                               public boost::enable_shared_from_this<CBaseAccessToken> {
public:
    /// What a token starts with.
    struct Fields {
        std::wstring name{};
        std::wstring tempPath{};
        std::wstring realFolder{};
        Ptr<IQVStream> stream{};
        bool hasItemName = false;
        bool hasFileData = false;
        AccessType origin = AccessType::kThroughContainer;
        HRESULT status = S_OK;
    };

    static Ptr<CBaseAccessToken> Create(Fields fields);

    /// Use `Create`.
    explicit CBaseAccessToken(Fields fields) : m_fields(std::move(fields)) {}
    CBaseAccessToken(const CBaseAccessToken&) = delete;
    CBaseAccessToken& operator=(const CBaseAccessToken&) = delete;
    ~CBaseAccessToken() override;

    std::wstring GetName() const override { return m_fields.name; }
    std::wstring GetPath() override;
    bool IsAvailable() const override;
    bool HasStream() const override { return m_fields.stream != nullptr; }
    bool HasItemName() const override { return m_fields.hasItemName; }
    bool HasFileData() const override { return m_fields.hasFileData; }
    void DeleteTemp() override;
    AccessType GetOrigin() const override { return m_fields.origin; }
    HRESULT GetStream(Ptr<IQVStream>& stream) override;
    HRESULT GetStatus() const override { return m_fields.status; }

    HRESULT CreateSimilarNamedToken(const Ptr<IContainerItem>& item,
                                    Ptr<IAccessToken>& token) override;

    TextKind GetTextKind() const override;
    std::wstring GetText() const override { return m_text.value_or(std::wstring()); }
    void SetText(const std::wstring& text) override;
    Ptr<IFileStream> GetTextStream() const override { return m_textStream; }
    void SetTextStream(const Ptr<IFileStream>& stream) override { m_textStream = stream; }
    void ClearText() override { m_text.reset(); }

private:
    static constexpr std::wstring_view kSource = L"BaseAccessToken";

    void WriteTempCopy();
    void WriteContent(const Ptr<IFileStream>& file) const;
    Ptr<IQVStream> OpenStream();
    bool MoveTo(const std::wstring& path);

    Fields m_fields;
    Ptr<IFileStream> m_textStream;
    std::optional<std::wstring> m_text;
    /// Once somebody knows the temporary path, the file must stay there.
    bool m_pathHandedOut = false;
};

/// A token that owns the file at `tempPath`.
Ptr<IAccessToken> CreateAccessToken(std::wstring name, std::wstring tempPath, bool hasItemName);

/// A token over all of an item's bytes.
Ptr<IAccessToken> CreateStreamAccessToken(std::wstring name, Ptr<IQVStream> stream);

/// What a caller inside the library asks of a token.
struct CTokenExtractParms final : ITokenExtractParms {
    bool IsFileRequired() const override { return fileRequired; }
    bool IsSubItemTokenShared() const override { return subItemTokenShared; }
    bool IsContinueOnError() const override { return continueOnError; }
    bool IsStreamAllowed() const override { return streamAllowed; }

    bool fileRequired = false;
    bool subItemTokenShared = false;
    bool continueOnError = false;
    bool streamAllowed = false;
};

}  // namespace pathmoor
