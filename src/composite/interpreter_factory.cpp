/*
 * Opens a container by trying the matching interpreters in turn until one of them yields it, and
 * answers from the configuration whether a path can be searched as text. Each attempt gets a
 * composite and an interpreter of its own, and its failure becomes a result code, so that the next
 * candidate can still be tried.
 */
#include "composite/interpreter_factory.h"

#include "common/guard.h"
#include "composite/container_composite.h"
#include "composite/external_interpreter.h"
#include "composite/scoped_observer.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"CompositeInterpreterFactory";

HRESULT OpenWith(const CExtensionFactory& factory, CExtensionInfo& candidate,
                 Ptr<IContainer>& container, const Ptr<IMonikerEntry>& entry,
                 const Ptr<IContainerItemAttributes>& attributes, const Ptr<IContainer>& parent,
                 IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        // After a failure the interpreter goes first: it closes the file that the composite owns.
        const auto composite = CreateCompositeContainer(parent->GetMoniker(), entry);
        Ptr<ICompositeInterpreter> interpreter;
        const HRESULT hr = ThrowIfFailed(factory.CreateExtension(candidate, interpreter),
                                         L"Getting interpreter for container");
        // Success without an interpreter is possible. `container` then stays empty, and the
        // caller's loop moves on.
        if (!interpreter) {
            return hr;
        }
        // Declared after the interpreter, so it is destroyed first, while the interpreter it
        // refers to still exists.
        const CScopedObserver observer(*interpreter, progress);
        return ThrowIfFailed(composite->Open(parent, interpreter, container, attributes, progress),
                             L"Opening container");
    });
}

}  // namespace

CCompositeInterpreterFactory::CCompositeInterpreterFactory()
    : CExtensionFactory(CExternalCompositeInterpreterFactory::Create)
{}

HRESULT CCompositeInterpreterFactory::OpenContainerWithInterpreter(
    Ptr<IContainer>& container, const Ptr<IMonikerEntry>& entry,
    const Ptr<IContainerItemAttributes>& attributes, Ptr<IContainer> parent,
    IWorkProgress* progress) const
{
    return Guarded(kSource, [&] {
        // The loop below stops as soon as `container` is set, so an old value would keep every
        // candidate from being tried.
        container.reset();
        if (!parent) {
            ThrowFailure(Result::kNoParentContainer, L"Checking parent container");
        }
        Candidates candidates;
        FindInterpreterCandidates(entry->GetText(), parent->GetMoniker()->GetLocation(),
                                  &candidates);
        HRESULT hr = S_OK;
        // The result is that of the last candidate tried: if the first fails and the second opens,
        // the failure is forgotten. Without candidates it is S_OK with an empty `container`, so
        // the code alone does not prove that something was opened.
        for (auto next = candidates.begin(); next != candidates.end() && !container; ++next) {
            hr = OpenWith(*this, **next, container, entry, attributes, parent, progress);
        }
        return hr;
    });
}

Ptr<IConfigInterpreter> CCompositeInterpreterFactory::FindConfig(const std::wstring& path) const
{
    const auto descriptor = FindInterpreterForFile(path);
    return descriptor ? ConfigInterpreterOf(*descriptor) : nullptr;
}

bool CCompositeInterpreterFactory::HasTextInterpreter(const std::wstring& path) const
{
    return IsTextInterpreter(FindConfig(path));
}

bool CCompositeInterpreterFactory::IsTextSearchable(const std::wstring& path) const
{
    const auto config = FindConfig(path);
    // A path without a configuration counts as searchable here, whereas HasTextInterpreter answers
    // false for it. With one, either a text interpreter or its own plain-text setting is enough.
    return !config || IsTextInterpreter(config) || config->IsPlainTextSearchable();
}

}  // namespace pathmoor
