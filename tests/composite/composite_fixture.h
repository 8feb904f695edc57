#pragma once

#include <boost/core/null_deleter.hpp>
#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "support/scripted_interpreter.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {

using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::wstring>;

/// A failure that only a script produces.
constexpr HRESULT kScriptedFailure = Result::Failure(0x7777);

/// A progress that is its own child.
struct TestProgress final : IWorkProgress {
    bool IsCancelled() override { return cancelled; }
    void ReportStatus(uint32_t /*kind*/, int64_t /*value*/, const wchar_t* /*text*/) override {}

    void SetProgress(int64_t done, int64_t total, const wchar_t* text) override
    {
        reports.push_back(std::to_wstring(done) + L'/' + std::to_wstring(total) + L' ' +
                          (text ? text : L""));
    }

    void CreateChild(Ptr<IWorkProgress>& out, int64_t /*index*/, int64_t /*count*/,
                     const wchar_t* /*text*/) override
    {
        out.reset(child, boost::null_deleter());
    }

    void CreateChildEx(Ptr<IWorkProgress>& out, int64_t done, int64_t total, int64_t /*size*/,
                       const wchar_t* text) override
    {
        CreateChild(out, done, total, text);
    }

    bool cancelled = false;
    IWorkProgress* child = this;
    Texts reports;
};

/// A folder, and a host for which the scripted extension opens "*.box". Every test must end with no
/// extension object alive, no calls that overlapped and no temporary file.
class CompositeTest : public testing::Test {
protected:
    explicit CompositeTest(Loading loading = Loading::kByProgId);
    void TearDown() override;

    /// Puts a composite file into the folder. Its name is also the content by which a member nests
    /// it.
    void AddBox(const std::string& name, ScriptedFile file);
    Ptr<IMoniker> MonikerOf(const std::wstring& name) const;
    /// Opens a file of the folder anew.
    HRESULT TryOpen(const std::wstring& name, Ptr<IContainer>& root,
                    IWorkProgress* progress = nullptr);
    /// Adds a file, opens it, and forgets the calls so far.
    Ptr<IContainer> OpenBox(ScriptedFile file, const std::string& name = "a.box");
    /// The root folder of a nested file that a listing gave.
    static Ptr<IContainer> OpenNested(const Ptr<IContainerItem>& bookmark);

    /// Has every call of that name, or only those with that argument, fail.
    void Fail(std::string_view name, std::wstring_view argument = {});
    /// The calls since the last time, or those of them that start with `prefix`.
    Texts TakeCalls(std::wstring_view prefix = {});

    CTempTree tree;
    CTestLog log;
    CTestHost host;
    CScriptedInterpreter interpreter;
    Script& script = *interpreter.script;
    Ptr<TestDescriptor> descriptor = interpreter.Register(*host.library, L"box");
    TestExtractParms parms;
};

Ptr<IAccessToken> TokenOf(const Ptr<IContainerItem>& item);
/// The content behind the token that an item holds; "?" when it has none that can be read.
std::string ContentOf(const Ptr<IContainerItem>& item);
/// The names of items and containers, in their order.
Texts NamesOf(const ItemVector& items);
std::vector<HRESULT> StatusesOf(const IItemTokenList& tokens);

}  // namespace pathmoor::test
