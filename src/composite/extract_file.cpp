/*
 * Carries one member's extraction from request to content: the adapter fills in text, stream or
 * result, and TakeExtractedContent makes a token from the first of text, stream and target file
 * that is there.
 */
#include "composite/extract_file.h"

#include "common/base_access_token.h"
#include "common/paths.h"

namespace pathmoor {

CExtractFile::CExtractFile(const IContainerItemAttributes& member, const std::wstring& targetPath)
    : m_key(member.GetKey()),
      m_itemName(member.GetFileName()),
      m_targetPath(targetPath),
      m_target(targetPath)
{
    SplitPath(targetPath, &m_targetFolder, &m_targetName);
}

void CExtractFile::SetText(std::wstring text)
{
    m_text = std::move(text);
    // A separate flag, so that an empty text still counts as delivered.
    m_hasText = true;
}

Ptr<IAccessToken> TakeExtractedContent(IExtractFile& file, std::wstring name)
{
    Ptr<IAccessToken> token;
    if (file.HasText()) {
        const auto text = CBaseAccessToken::Create({.name = std::move(name)});
        text->SetText(file.GetText());
        token = text;
    } else if (auto stream = file.GetStream()) {
        token = CreateStreamAccessToken(std::move(name), std::move(stream));
    } else if (file.GetResult() == S_OK || FileExists(file.GetTargetPath())) {
        // Only where the extension has not vouched for the file is it worth a look at the disk.
        token = CreateAccessToken(std::move(name), file.GetTargetPath(), false);
    }
    // The request gives the target up only once the token exists. If making the token throws, the
    // request still owns the file.
    file.KeepFile();
    return token;
}

}  // namespace pathmoor
