#pragma once

// How the composite containers see an interpreter.

#include "pathmoor/item.h"
#include "pathmoor/lock.h"
#include "pathmoor/progress.h"

namespace INTERNAL_IFC {

/// One member that is to be extracted: where it is to go, and what came back.
class IExtractFile {
public:
    /// The result of a member for which none has been set.
    static constexpr HRESULT kNoResult = S_FALSE;

    /// Deletes the target file, unless it was kept.
    virtual ~IExtractFile() = default;
    virtual const std::wstring& GetKey() const = 0;
    /// Empty for a member that goes to memory, as is the target's name.
    virtual const std::wstring& GetTargetFolder() const = 0;
    virtual const std::wstring& GetTargetName() const = 0;
    virtual std::wstring GetTargetPath() const = 0;
    virtual bool IsToMemory() const = 0;
    virtual bool HasText() const = 0;
    virtual void SetText(std::wstring text) = 0;
    virtual const std::wstring& GetText() const = 0;
    /// The member's file name, for progress texts.
    virtual const std::wstring& GetItemName() const = 0;
    virtual HRESULT GetResult() const = 0;
    virtual void SetResult(HRESULT result) = 0;
    /// The target file now belongs to somebody else.
    virtual void KeepFile() = 0;
    virtual void SetStream(Ptr<IQVStream> stream) = 0;
    virtual Ptr<IQVStream> GetStream() const = 0;
};

using ExtractFileVector = std::vector<Ptr<IExtractFile>>;

/// One opened composite file. It keeps a cursor and has no lock: call it under the composite's.
/// A walk answers S_OK for each entry, and another success code at its end.
class ICompositeInterpreter {
public:
    virtual ~ICompositeInterpreter() = default;
    /// Starts the walk over the members anew.
    virtual HRESULT Reset(void* reserved) = 0;
    virtual HRESULT GetNextItem(Ptr<IContainerItemAttributes>& attributes) = 0;
    /// Attributes without block key and flags.
    virtual HRESULT GetItemInfo(const std::wstring& key,
                                Ptr<IContainerItemAttributes>& attributes) = 0;
    /// The key of the member that contains a sub item; empty for the file itself.
    virtual HRESULT GetRootKey(const std::wstring& key, std::wstring& rootKey) = 0;
    /// The token must outlive the interpreter.
    virtual HRESULT Open(const Ptr<IAccessToken>& token, const Ptr<IContainerItem>& item) = 0;
    virtual HRESULT Close() = 0;
    /// Member streams keep `lock`, and take it for each call. `progress` may be null.
    virtual HRESULT ExtractFiles(const ExtractFileVector& files, ITokenExtractParms* parms,
                                 const Ptr<CQVCriticalSection>& lock, IWorkProgress* progress) = 0;
    /// The three operations that follow need folders.
    virtual bool HasFolders() const = 0;
    virtual HRESULT GetNextFolder(std::wstring& name, std::wstring& key) = 0;
    /// Starts both walks anew in that folder. The root's key is empty.
    virtual HRESULT SelectFolder(const std::wstring& key) = 0;
    virtual bool IsFolder(const std::wstring& key) = 0;
};

/// An interpreter that reports progress.
class IProgressPublisher {
public:
    virtual ~IProgressPublisher() = default;
    /// The observer outside extractions, which is not owned. Null takes it away.
    virtual void SetObserver(IWorkProgress* observer) = 0;
};

/// An interpreter that its registry entry keeps, to serve one file after another.
class ICacheableObject {
public:
    virtual ~ICacheableObject() = default;
    /// Asked only while nobody uses the interpreter.
    virtual bool IsReusable() const = 0;
};

}  // namespace INTERNAL_IFC
