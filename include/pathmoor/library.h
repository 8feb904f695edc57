#pragma once

#include "pathmoor/interpreter.h"
#include "pathmoor/search.h"

namespace INTERNAL_IFC {

/// The library's entry object. Several threads may use it at once, except where noted. Every
/// `progress` may be null.
class IPathmoorLibData {
public:
    virtual ~IPathmoorLibData() = default;

    /// Opens the composite file that `entry` names in `parent`, and gives its root folder; null
    /// when no interpreter serves it. Null `attributes` are fetched from the parent.
    virtual HRESULT OpenComposite(Ptr<IContainer>& container, const Ptr<IMonikerEntry>& entry,
                                  const Ptr<IContainer>& parent,
                                  const Ptr<IContainerItemAttributes>& attributes,
                                  IWorkProgress* progress) = 0;

    /// Replaces the interpreter of the descriptor's file extension. Not while others use the
    /// object.
    virtual HRESULT RegisterInterpreter(const Ptr<IInterpreterDescriptor>& descriptor) = 0;

    /// Resolves a moniker through the shared container factory, which knows the interpreters.
    virtual HRESULT GetContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                                 Ptr<IContainer>& container) = 0;

    /// The child with that key of the moniker's container, and the container.
    virtual HRESULT GetItem(const Ptr<IMoniker>& moniker, const std::wstring& key,
                            IWorkProgress* progress, Ptr<IContainer>& container,
                            Ptr<IContainerItem>& item) = 0;

    /// Resolves only the moniker's leading folders and shortcuts, and gives the index of the last
    /// of them. S_FALSE when there are none.
    virtual HRESULT GetFileSystemContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                                           Ptr<IContainer>& container, uint32_t& lastIndex) = 0;

    /// Walks the result manager's locations, and returns when every found file is dealt with. A
    /// location or container that fails is reported and skipped. Only `results` may be null.
    virtual HRESULT Search(IContainerItemList* results, IResultMgr* manager,
                           ISearchSettings* settings, IRunningStatus* status) = 0;

    /// Searches file items that the host already holds.
    virtual HRESULT SearchItemList(IContainerItemTraversableList* items,
                                   IContainerItemList* results, IResultMgr* manager,
                                   ISearchSettings* settings, IWorkProgress* progress) = 0;

    /// S_OK when the path lies inside the search scope, S_FALSE when not. The locations and filters
    /// are those of the first call, for as long as the object lives. For one thread at a time.
    virtual HRESULT IsPathInScope(IResultMgr* manager, const std::wstring& path,
                                  IRunningStatus* status) = 0;

    /// Whether an interpreter is registered for the file, and its filter accepts `location`.
    virtual bool IsComposite(const std::wstring& path, const std::wstring& location) = 0;

    /// Whether the file's interpreter yields text.
    virtual bool HasTextInterpreter(const std::wstring& path) = 0;

    /// Whether the file can be searched as text, through its interpreter or as it is.
    virtual bool IsTextSearchable(const std::wstring& path) = 0;

    /// Forgets the cached containers, which closes the composite files that nobody else holds.
    virtual void ResetContainerFactory() = 0;
};

}  // namespace INTERNAL_IFC
