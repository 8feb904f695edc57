#pragma once

// The shell's file operation and its dialog, doing what a test tells them to, on both targets.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scoped_class.h"

namespace pathmoor::test {

/// Stands in for the shell's file operation and progress dialog while it lives. For one thread.
class CScriptedFileOperation {
public:
    CScriptedFileOperation();

    /// The name that the file gets, in place of the one asked for. It replaces a file of that name.
    std::optional<std::wstring> chosenName;
    /// Whether the sink is told the name.
    bool reportsName = true;
    /// What the sink is told. With a failure, the file stays as it is.
    HRESULT renameResult = S_OK;
    /// The user cancels: the file stays as it is, and the sink hears nothing.
    bool aborts = false;

    /// Runs first in each call, with the operation's name. It may throw, and a failure that it
    /// returns is the call's answer.
    std::function<HRESULT(std::string_view operation)> onCall;

    std::vector<std::string> calls;
    /// The dialog's lines and its title, in the order in which they were set.
    std::vector<std::wstring> texts;

private:
    CScopedClass m_operation;
    CScopedClass m_dialog;
};

}  // namespace pathmoor::test
