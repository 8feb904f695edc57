#pragma once

// A moniker is the address of a container: one entry for each step of the way to it. An item is
// addressed by the moniker of its container and its own key. Threads may share a moniker as long as
// none of them changes it.

#include "pathmoor/types.h"

namespace MONIKER_IFC {

enum class MonikerEntryType : uint32_t {
    kFolder = 1,           ///< A file-system folder. Its text ends in a backslash.
    kComposite = 2,        ///< An archive, an e-mail store or a document.
    kNoContainer = 3,      ///< The file of a single-file search root.
    kCompositeFolder = 4,  ///< A folder in a composite file; its root when text and key are empty.
    kShortcut = 5,         ///< A shortcut file or a link that leads to a folder.
    kShellFolder = 6,      ///< A folder of the shell's namespace.
    kPortableDevice = 7,   ///< A portable device, or a folder on one.
};

class IMonikerEntry {
public:
    /// The time of an entry that was not made from an item's attributes.
    static constexpr int64_t kNoTime = -1;

    virtual ~IMonikerEntry() = default;
    /// A composite file whose key holds a colon: a sub item of another composite file.
    virtual bool IsKeyedComposite() const = 0;
    /// A composite file, or a folder in one.
    virtual bool IsComposite() const = 0;
    virtual MonikerEntryType GetType() const = 0;
    virtual std::wstring GetText() const = 0;
    /// The text, for a folder without its long-path prefix.
    virtual std::wstring GetDisplayText() const = 0;
    /// What finds the item in its parent where a name does not. May be empty.
    virtual std::wstring GetKey() const = 0;
    virtual std::wstring GetXml() const = 0;
    /// The same as `GetType`.
    virtual MonikerEntryType GetEntryType() const = 0;
    /// The same type, the same text ignoring case, and exactly the same key.
    virtual bool IsEqual(const Ptr<IMonikerEntry>& other) const = 0;
    /// Orders by type, then by text and by key, both ignoring case.
    virtual bool IsLess(const Ptr<IMonikerEntry>& other) const = 0;
    /// Appends the component and a backslash.
    virtual void AppendPath(const std::wstring& component) = 0;
    /// Replaces the text's last component, and returns the old one.
    virtual std::wstring RenameLast(const std::wstring& name) = 0;
    /// Returns what it removed; nothing when the text holds no backslash.
    virtual std::wstring RemoveLastComponent() = 0;
    virtual Ptr<IMonikerEntry> Clone() const = 0;
    /// The item's last-write time as FILETIME ticks, or `kNoTime`.
    virtual int64_t GetModifiedTime() const = 0;
    virtual std::wstring GetLastComponent() const = 0;
};

/// The operations on the last entry, and `GetParent`, need a moniker that is not empty.
class IMoniker {
public:
    virtual ~IMoniker() = default;
    virtual int32_t GetCount() const = 0;
    virtual Ptr<IMonikerEntry> GetEntry(int32_t index) const = 0;
    virtual Ptr<IMonikerEntry> GetLastEntry() const = 0;
    /// The entries' display texts, each followed by a backslash.
    virtual std::wstring GetDisplayPath() const = 0;
    /// The entries' texts, each followed by a backslash.
    virtual std::wstring GetPath() const = 0;
    /// The same as `GetDisplayPath`.
    virtual std::wstring GetLocation() const = 0;
    /// A lower-case text that identifies the place.
    virtual std::wstring GetTextKey() const = 0;
    /// Whether an entry is `IMonikerEntry::IsKeyedComposite`.
    virtual bool HasKeyedComposite() const = 0;
    /// Whether an entry is a composite file, a folder in one, or a shortcut.
    virtual bool HasCompositeOrShortcut() const = 0;
    /// Whether an entry is a composite file, or a folder in one.
    virtual bool HasCompositeEntry() const = 0;
    virtual Ptr<IMonikerEntry> RemoveLastEntry() = 0;
    /// False for null.
    virtual bool IsEqual(const Ptr<IMoniker>& other) const = 0;
    /// Orders entry by entry. False for null.
    virtual bool IsLess(const Ptr<IMoniker>& other) const = 0;
    /// Appends an entry with the item's name, key and last-write time.
    virtual void AddEntryFromAttributes(
        MonikerEntryType type, const Ptr<INTERNAL_IFC::IContainerItemAttributes>& attributes) = 0;
    virtual void AddEntry(MonikerEntryType type, const std::wstring& text,
                          const std::wstring& key) = 0;
    /// Appends an entry without a key.
    virtual void AddPathEntry(MonikerEntryType type, const std::wstring& text) = 0;
    /// Appends the entry itself, not a copy.
    virtual void AppendEntry(const Ptr<IMonikerEntry>& entry) = 0;
    /// `IMonikerEntry::AppendPath` on the last entry.
    virtual void AppendToLastEntry(const std::wstring& component) = 0;
    /// Renames the container, and returns its old name. For the root folder of a composite file
    /// that is the file.
    virtual std::wstring RenameLastEntry(const std::wstring& name) = 0;
    /// A copy that shares no entry with this moniker.
    virtual Ptr<IMoniker> Clone() const = 0;
    /// A copy without the last entry, or without the last component of an only entry.
    virtual Ptr<IMoniker> GetParent() const = 0;
    /// The form in which a host stores the moniker.
    virtual std::wstring GetXml() const = 0;
    /// Appends the entries of a stored form; none when it is not one.
    virtual HRESULT ParseXml(const std::string& utf8) = 0;
    /// `ParseXml` of the text as UTF-8.
    virtual HRESULT ParseXmlText(const std::wstring& text) = 0;
};

}  // namespace MONIKER_IFC

namespace INTERNAL_IFC {

using MONIKER_IFC::MonikerEntryType;

}  // namespace INTERNAL_IFC
