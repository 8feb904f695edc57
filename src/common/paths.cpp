#include "common/paths.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "platform/win32.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kLongPrefix = LR"(\\?\)";
constexpr std::wstring_view kLongNetworkPrefix = LR"(\\?\UNC\)";
constexpr std::wstring_view kNetworkPrefix = LR"(\\)";
constexpr size_t kDriveLength = 2;
constexpr size_t kNowhere = std::wstring_view::npos;

/// The position after the next backslash, or the end of the path.
size_t SkipComponent(std::wstring_view path, size_t start)
{
    const size_t separator = path.find(kSeparator, start);
    return separator == kNowhere ? path.size() : separator + 1;
}

size_t GetRootLength(std::wstring_view path)
{
    if (path.starts_with(kLongNetworkPrefix)) {
        return SkipComponent(path, SkipComponent(path, kLongNetworkPrefix.size()));
    }
    if (path.starts_with(kLongPrefix)) {
        return SkipComponent(path, kLongPrefix.size());
    }
    if (path.starts_with(kNetworkPrefix)) {
        return SkipComponent(path, SkipComponent(path, kNetworkPrefix.size()));
    }
    return SkipComponent(path, kDriveLength);
}

}  // namespace

void EndWithSeparator(std::wstring& path)
{
    if (!path.empty() && path.back() != kSeparator) {
        path += kSeparator;
    }
}

std::wstring AsFolderPath(std::wstring folder)
{
    if (!folder.ends_with(kSeparator)) {
        folder += kSeparator;
    }
    return folder;
}

std::wstring_view WithoutTrailingSeparators(std::wstring_view path)
{
    return path.substr(0, path.find_last_not_of(kSeparator) + 1);
}

std::wstring GetPathRoot(std::wstring_view path)
{
    return AsFolderPath(std::wstring(path.substr(0, GetRootLength(path))));
}

bool FileExists(std::wstring_view path)
{
    const size_t length = std::max(WithoutTrailingSeparators(path).size(), GetRootLength(path));
    const std::wstring bare(path.substr(0, length));
    return GetFileAttributesW(bare.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring StripLongPathPrefix(std::wstring_view path)
{
    std::wstring stripped;
    AppendWithoutLongPathPrefix(stripped, path);
    return stripped;
}

void AppendWithoutLongPathPrefix(std::wstring& text, std::wstring_view path)
{
    if (path.starts_with(kLongNetworkPrefix)) {
        text.append(kNetworkPrefix).append(path.substr(kLongNetworkPrefix.size()));
    } else {
        text.append(path.substr(path.starts_with(kLongPrefix) ? kLongPrefix.size() : 0));
    }
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name)
{
    if (folder.empty()) {
        return std::wstring(name);
    }
    std::wstring path;
    path.reserve(folder.size() + 1 + name.size());
    path = Trim(folder);
    return JoinExactPath(std::move(path), name);
}

std::wstring JoinExactPath(std::wstring folder, std::wstring_view name)
{
    EndWithSeparator(folder);
    folder += name;
    folder.resize(WithoutTrailingSeparators(folder).size());
    return folder;
}

bool SplitPath(std::wstring_view path, std::wstring* folder, std::wstring* name)
{
    path = WithoutTrailingSeparators(path);
    const size_t last = path.rfind(kSeparator);
    if (last == kNowhere) {
        return false;
    }
    // An output may be the very string that `path` views.
    std::wstring namePart(name ? path.substr(last + 1) : std::wstring_view());
    if (folder) {
        const bool isRoot = path.find(kSeparator, kDriveLength) == last;
        *folder = path.substr(0, isRoot ? last + 1 : last);
    }
    if (name) {
        *name = std::move(namePart);
    }
    return true;
}

std::wstring GetExtension(std::wstring_view path, std::wstring_view fallback)
{
    const size_t last = path.find_last_of(L".\\");
    if (last == kNowhere || path[last] == kSeparator) {
        return std::wstring(fallback);
    }
    return ToLower(std::wstring(path.substr(last + 1)));
}

}  // namespace pathmoor
