#pragma once

// An access token tells how the content of one item is reached: as a file on disk, a temporary
// copy, text in memory or a stream. It is for one thread at a time. The library's tokens offer all
// three token interfaces.

#include "pathmoor/stream.h"

namespace INTERNAL_IFC {

enum class AccessType : uint32_t {
    kNone = 0,              ///< A composite file that did not open.
    kThroughContainer = 1,  ///< Only the item's container can reach the content.
    kOnDisk = 2,            ///< A file on disk.
};

class IAccessToken {
public:
    /// Deletes the temporary copy.
    virtual ~IAccessToken() = default;
    virtual std::wstring GetName() const = 0;
    /// A path on disk with the content, which is written to a temporary file on first need (text
    /// as UTF-16 with a byte-order mark). Empty after a failure.
    virtual std::wstring GetPath() = 0;
    /// The token stands for a real file, or its temporary copy exists.
    virtual bool IsAvailable() const = 0;
    /// The token holds a stream of the item's bytes.
    virtual bool HasStream() const = 0;
    /// The token's file bears the item's own name.
    virtual bool HasItemName() const = 0;
    /// The token holds all of the item's data, and not only text extracted from it.
    virtual bool HasFileData() const = 0;
    /// Has the temporary copy, if there is one, deleted, and forgets its path.
    virtual void DeleteTemp() = 0;
    /// `kOnDisk` for a real file; `kThroughContainer` for content that only the item's container
    /// could reach.
    virtual AccessType GetOrigin() const = 0;
    /// The content as a stream. Seek to its start first: it stands wherever its last user left it,
    /// and at its end when it was made from text.
    virtual HRESULT GetStream(Ptr<IQVStream>& stream) = 0;
    /// Negative when the token only records that the content could not be had.
    virtual HRESULT GetStatus() const = 0;
};

class ITemporaryAccessToken {
public:
    virtual ~ITemporaryAccessToken() = default;
    /// A token whose file is named like the item: this one with its copy moved, or a new one when
    /// the path is already known to others. When neither works it is this token, unchanged.
    virtual HRESULT CreateSimilarNamedToken(const Ptr<IContainerItem>& item,
                                            Ptr<IAccessToken>& token) = 0;
};

enum class TextKind : uint32_t { kNone = 0, kInMemory = 1, kStream = 2 };

/// The text that was extracted from the item. A temporary copy is made from it in preference to a
/// stream of bytes; `GetStream` prefers that stream.
class ITextAccessToken {
public:
    virtual ~ITextAccessToken() = default;
    virtual TextKind GetTextKind() const = 0;
    virtual std::wstring GetText() const = 0;
    /// Also lets go of the text stream.
    virtual void SetText(const std::wstring& text) = 0;
    virtual Ptr<IFileStream> GetTextStream() const = 0;
    virtual void SetTextStream(const Ptr<IFileStream>& stream) = 0;
    virtual void ClearText() = 0;
};

/// What kind of token a caller needs.
class ITokenExtractParms {
public:
    virtual ~ITokenExtractParms() = default;
    /// It must be a file on disk that bears the item's name.
    virtual bool IsFileRequired() const = 0;
    /// A sub item, such as an attachment, is served by the token of the item that contains it.
    virtual bool IsSubItemTokenShared() const = 0;
    /// One failing item does not end a list.
    virtual bool IsContinueOnError() const = 0;
    /// It may be a stream in place of a temporary file.
    virtual bool IsStreamAllowed() const = 0;
};

/// One entry of a token list.
class IItemToken {
public:
    virtual ~IItemToken() = default;
    /// The token is not that of the item that was added. True for an entry without a token.
    virtual bool IsParentToken() const = 0;
    virtual Ptr<IContainerItem> GetTokenOwner() const = 0;
    /// Null when the status is a failure.
    virtual Ptr<IAccessToken> GetToken() const = 0;
    virtual HRESULT GetStatus() const = 0;
};

/// Items with their tokens, at most one entry for each owner. For one thread at a time.
class IItemTokenList {
public:
    virtual ~IItemTokenList() = default;
    virtual int32_t GetCount() const = 0;
    virtual Ptr<IItemToken> GetAt(int32_t index) const = 0;
    /// Adds the token that the item holds. False when it has none that meets the parameters.
    virtual bool AddWithToken(const Ptr<IContainerItem>& item, ITokenExtractParms* parms) = 0;
    /// Records, here and on the item, why it has no token.
    virtual void AddWithoutToken(const Ptr<IContainerItem>& item, HRESULT status) = 0;
    virtual void Clear() = 0;
    /// Makes room for `count` entries in all.
    virtual void Reserve(int32_t count) = 0;
    /// Makes room for `count` entries beyond those there are.
    virtual void ReserveMore(int32_t count) = 0;
    /// Takes the entries of another of the library's lists; ignores any other list.
    virtual void Assign(const IItemTokenList* other) = 0;
};

}  // namespace INTERNAL_IFC
