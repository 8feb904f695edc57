#pragma once

// Turns an item's name into one that a folder can take and does not have yet.

#include <string>
#include <string_view>
#include <utility>

#include "pathmoor/types.h"

namespace INTERNAL_IFC {

/// A place in which a name is to be unique.
class IFileTarget {
public:
    virtual ~IFileTarget() = default;
    virtual bool Exists(const std::wstring& name) const = 0;
    /// Succeeds for exactly one of those who try the same name.
    virtual bool Reserve(const std::wstring& name) = 0;
};

}  // namespace INTERNAL_IFC

namespace pathmoor {

struct CNameFactory {
    /// A folder on disk, in which a reserved name is an empty file.
    class CDirTarget final : public IFileTarget {
    public:
        explicit CDirTarget(std::wstring folder) : m_folder(std::move(folder)) {}
        bool Exists(const std::wstring& name) const override;
        bool Reserve(const std::wstring& name) override;

    private:
        std::wstring m_folder;
    };
};

/// Cuts the middle out of a name of more than 130 characters.
std::wstring ShortenFileName(const std::wstring& name);

/// Replaces the characters that a Windows file name cannot hold.
void SanitizeFileName(std::wstring& name);

/// Replaces the prefix with another, random one, and returns it.
std::wstring MakeNamePrefix(std::wstring& prefix);

/// Reserves the wanted name or, when that is taken, the name with `prefix` and a number before its
/// extension. The prefix is replaced when its numbers run out.
HRESULT MakeUniqueName(std::wstring& prefix, IFileTarget& target, const std::wstring& wanted,
                       std::wstring& unique);

}  // namespace pathmoor
