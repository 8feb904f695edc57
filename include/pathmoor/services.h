#pragma once

// The host's process-wide services. The library calls them from any of its threads without a lock,
// and does without each one that is missing.

#include "pathmoor/errors.h"

/// The host's log.
class IQVLog {
public:
    virtual ~IQVLog() = default;
    /// Receives every failure, once from each operation that it passes through.
    virtual void LogError(const CCP_Exception& record, const std::wstring& text) = 0;
};

namespace INTERNAL_IFC {

/// The base of every service. Callers cast it to the service's interface.
class IUnknownMgr {
public:
    virtual ~IUnknownMgr() = default;
};

enum class ServiceId : uint32_t {
    kLogMgr = 2,          ///< `ILogMgr`
    kMemoryMgr = 5,       ///< `IMemoryMgr`
    kFileTypeList = 6,    ///< The library's own cache of type names, which it registers itself.
    kDeleteFileMgr = 13,  ///< `IDeleteFileMgr`
};

/// The table of services.
class IGlobalMgr {
public:
    virtual ~IGlobalMgr() = default;
    /// Gives null for an id without a service.
    virtual void GetService(Ptr<IUnknownMgr>& service, ServiceId id) = 0;
    /// Replaces the service; null removes it.
    virtual void SetService(ServiceId id, const Ptr<IUnknownMgr>& service) = 0;
};

class ILogMgr : public IUnknownMgr {
public:
    /// Asked anew for every report.
    virtual void GetLog(Ptr<IQVLog>& log) = 0;
    /// Called with true by each content thread as it ends.
    virtual void OnThreadExit(bool releaseAll) = 0;
};

class IMemoryMgr : public IUnknownMgr {
public:
    /// Called by a content thread before each wait for work.
    virtual void OnThreadIdle() = 0;
};

/// An error that an item log caught.
class ILogError {
public:
    virtual ~ILogError() = default;
    virtual void GetText(std::wstring& text, bool& isFinal) const = 0;
    /// Asked, with 1 and 0, only when the text is not final.
    virtual void GetAdditionalText(std::wstring& text, int32_t detail, int32_t flags) const = 0;
};

/// What was logged during the content search of one file.
class IItemLog {
public:
    virtual ~IItemLog() = default;
    /// Leaves `error` empty when there was none.
    virtual void GetError(Ptr<ILogError>& error) const = 0;
};

/// A side that the host's `IQVLog` may have, to bracket the content search of each file.
class IMasterLog {
public:
    virtual ~IMasterLog() = default;
    virtual void BeginItemLog(Ptr<IItemLog>& log, const std::wstring& title) = 0;
    virtual void EndItemLog(const Ptr<IItemLog>& log) = 0;
};

}  // namespace INTERNAL_IFC

namespace RES {

/// The texts that the library asks for.
enum class StringId : uint32_t {
    kFolderType = 34,         ///< The type name of a folder.
    kMakingTokens = 88,       ///< Progress while access tokens are made.
    kItemLogTitle = 243,      ///< Stands before the path in the title of an item log.
    kRenameTitle = 365,       ///< The title of the rename dialog.
    kSeverityError = 487,     ///< Severity 3.
    kSeverityInfo = 488,      ///< Severity 1.
    kSeverityWarning = 641,   ///< Severity 2.
    kExtracting = 662,        ///< Stands before the name of each extracted member.
    kOutOfScope = 790,        ///< Follows the path of a root that is out of scope.
    kContainerWarning = 918,  ///< A composite file did not open, and is searched as it is.
    kRenameLine = 920,        ///< The first line of the rename dialog.
};

class ILanguageMgr {
public:
    virtual ~ILanguageMgr() = default;
    /// Null or empty for a missing text. The text lives as long as the manager.
    virtual const wchar_t* GetString(StringId id) const = 0;
};

}  // namespace RES

namespace FEATURE {

/// Held from load to unload, and never called.
class IFeatureMgr {
public:
    virtual ~IFeatureMgr() = default;
};

}  // namespace FEATURE
