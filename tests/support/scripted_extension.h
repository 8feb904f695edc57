#pragma once

// An interpreter extension that does what a script says. The whole content of a composite file is
// the name of one of the script's `files`; a file with any other content does not open. So a member
// whose content is such a name nests. scripted_interpreter.h registers a script with the library.

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pathmoor/extension.h"
#include "pathmoor/extension_options.h"
#include "pathmoor/item.h"
#include "support/recorded.h"

namespace pathmoor::test {

/// Noon on 15 January 2020.
constexpr DATE kScriptedDate = 43845.5;

struct ScriptedMember {
    std::wstring path{};
    std::string content{};
    std::wstring key{};     ///< The path, while it is empty.
    std::wstring folder{};  ///< The key of its folder, when folders are offered.
    ULONG flags = 0;
    LONG blockKey = kNoBlockKey;
    std::wstring rootKey{};
    std::optional<double> size{};  ///< That of the content, while it is empty.
    DATE modified = kScriptedDate;
    DATE accessed = kScriptedDate;
    DATE created = kScriptedDate;
};

struct ScriptedFolder {
    std::wstring name{};
    std::wstring key{};
    std::wstring parent{};  ///< The key of the folder that holds it.
};

struct ScriptedFile {
    std::vector<ScriptedMember> members{};
    std::vector<ScriptedFolder> folders{};
};

struct ScriptedCall {
    /// The method's name; "WriteMember" for each member that goes to disk, alone or in a batch; and
    /// "Read" or "Seek" for a member stream.
    std::string_view name;
    std::wstring_view argument;  ///< The key, name or value; the keys of a batch, with commas.
    IExtProgressBridge* bridge;  ///< Null until the library has given one.
};

/// Set it up while no extension object is in use.
struct Script {
    std::map<std::string, ScriptedFile> files;
    /// The optional interfaces that are offered.
    std::vector<IID> interfaces;
    /// Runs first in each call, and may block or throw. Any result but S_OK is the call's.
    std::function<HRESULT(const ScriptedCall&)> onCall;

    /// Each call as "Name" or "Name(argument)".
    Recorded<std::wstring> calls;
    std::atomic<int> liveObjects = 0;
    /// Calls that began while another ran on the same object or one of its streams.
    std::atomic<int> overlappingCalls = 0;
};

/// A new extension object, as its IUnknown.
ComPtr<IUnknown> CreateScriptedExtension(Ptr<Script> script);

/// `SetScript`, the export by which the module learns the script of a class name. Null forgets it.
using SetScriptFunction = void(const wchar_t* className, const Ptr<Script>& script);

}  // namespace pathmoor::test
