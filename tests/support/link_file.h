#pragma once

#include <string>

namespace pathmoor::test {

/// Writes a real shortcut (.lnk) file to the absolute `targetPath`, which need not exist. A
/// `relativePath` is where the shortcut looks, from its own folder, when the target is missing.
/// Wine reads only the ASCII form of the target. Throws when the file cannot be written.
void WriteShortcut(const std::wstring& linkPath, const std::wstring& targetPath,
                   bool targetIsFolder, const std::wstring& relativePath = {});

}  // namespace pathmoor::test
