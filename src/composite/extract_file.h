#pragma once

#include <utility>

#include "common/deletion.h"
#include "composite/composite_interpreter.h"

namespace pathmoor {

/// The request for one member. It owns the target file until a token takes that over.
class CExtractFile final : public IExtractFile {
public:
    /// With an empty `targetPath` the member goes to memory.
    CExtractFile(const IContainerItemAttributes& member, const std::wstring& targetPath);

    const std::wstring& GetKey() const override { return m_key; }
    const std::wstring& GetTargetFolder() const override { return m_targetFolder; }
    const std::wstring& GetTargetName() const override { return m_targetName; }
    std::wstring GetTargetPath() const override { return m_targetPath; }
    bool IsToMemory() const override { return m_targetPath.empty(); }
    bool HasText() const override { return m_hasText; }
    void SetText(std::wstring text) override;
    const std::wstring& GetText() const override { return m_text; }
    const std::wstring& GetItemName() const override { return m_itemName; }
    HRESULT GetResult() const override { return m_result; }
    void SetResult(HRESULT result) override { m_result = result; }
    void KeepFile() override { m_target.Detach(); }
    void SetStream(Ptr<IQVStream> stream) override { m_stream = std::move(stream); }
    Ptr<IQVStream> GetStream() const override { return m_stream; }

private:
    std::wstring m_key;
    std::wstring m_itemName;
    std::wstring m_targetPath;
    std::wstring m_targetFolder;
    std::wstring m_targetName;
    CTempFileOwner m_target;
    std::wstring m_text;
    bool m_hasText = false;
    HRESULT m_result = kNoResult;
    Ptr<IQVStream> m_stream;
};

/// The token over what an extraction delivered, which takes the target file over. Null when nothing
/// was delivered.
Ptr<IAccessToken> TakeExtractedContent(IExtractFile& file, std::wstring name);

}  // namespace pathmoor
