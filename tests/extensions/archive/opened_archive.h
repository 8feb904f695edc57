#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pathmoor/extension.h"
#include "support/temp_tree.h"

namespace pathmoor::test {

struct ListedMember {
    std::wstring path;
    std::wstring key;
    double size = 0;
    DATE modified = 0;
    LONG block = -1;
};

/// What became of a member: its content, or a failure and no file.
struct Extracted {
    Extracted(std::string bytes) : content(std::move(bytes)) {}
    Extracted(HRESULT hr) : result(hr) {}
    bool operator==(const Extracted&) const = default;

    HRESULT result = S_OK;
    std::string content;
};
void PrintTo(const Extracted& outcome, std::ostream* out);

/// A new object of the extension, opened as the library opens a temporary copy of a file.
class COpenedArchive {
public:
    COpenedArchive(std::string_view name, std::string_view bytes);

    HRESULT openResult = S_OK;
    HRESULT listResult = S_OK;  ///< What ended the last `List`.
    std::function<bool()> isCancelled = [] { return false; };
    CTempTree tree;  ///< Holds the archive as `copy.tmp`, and `out`, the target folder.
    ComPtr<IExtCompositeInterpreter> extension;

    std::vector<ListedMember> List();
    std::vector<std::wstring> ListPaths();

    /// Both take the extracted files away again. A member's target name is its key.
    Extracted Extract(size_t ordinal);
    std::map<size_t, Extracted> ExtractBatch(const std::vector<size_t>& ordinals);

private:
    Extracted Collect(const std::wstring& name, HRESULT result) const;
};

/// The ordinals from `first` up to, but without, `end`.
std::vector<size_t> Ordinals(size_t first, size_t end);

}  // namespace pathmoor::test
