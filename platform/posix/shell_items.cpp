/*
 * Presents files and folders as shell items. A parsing name is looked up as a FileObject, which a
 * CShellItem then owns and answers from without asking the file system again for names, attributes
 * or times. Binding a folder lists its children into an enumerator, which turns each listed object
 * into another CShellItem; binding a file opens a reader on its path. The Computer folder is the
 * same item with another source of children.
 */
#include "platform/com_object.h"
#include "platform/com_values.h"
#include "platform/posix/computer_folder.h"
#include "platform/posix/file_objects.h"
#include "platform/shell.h"

namespace pathmoor::posix {
namespace {

class CBindContext final : public CComObject<IBindCtx> {
public:
    HRESULT SetBindOptions(BIND_OPTS* options) override
    {
        m_options = *options;
        return S_OK;
    }

    HRESULT GetBindOptions(BIND_OPTS* options) override
    {
        *options = m_options;
        return S_OK;
    }

private:
    // Until SetBindOptions is called, a context asks for reading and writing, unlike a bind
    // without a context, which asks for reading only.
    BIND_OPTS m_options{sizeof(BIND_OPTS), 0, STGM_READWRITE, 0};
};

class CShellItem : public CComObject<IShellItem2> {
public:
    explicit CShellItem(FileObject file) : m_file(std::move(file)) {}

    HRESULT BindToHandler(IBindCtx* context, REFGUID handler, REFIID iid, void** object) override
    {
        *object = nullptr;
        return ComBoundary([&] {
            // Each handler fits one kind of item: a file has no children and a folder no stream,
            // so the other pairings end in E_NOINTERFACE.
            if (handler == BHID_EnumItems && m_file.IsFolder()) {
                return BindToChildren(iid, object);
            }
            if (handler == BHID_Stream && !m_file.IsFolder()) {
                return BindToStream(context, iid, object);
            }
            return E_NOINTERFACE;
        });
    }

    HRESULT GetDisplayName(SIGDN kind, LPWSTR* name) override
    {
        // Every kind but the absolute one gets the plain name, the address bar's included.
        const bool isAbsolute = kind == SIGDN_DESKTOPABSOLUTEPARSING;
        *name = TaskString::Copy(isAbsolute ? m_file.path : m_file.name).Detach();
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT GetAttributes(SFGAOF asked, SFGAOF* attributes) override
    {
        *attributes = asked & (m_file.IsFolder() ? SFGAO_FOLDER : 0);
        // Only the folder attribute is ever reported. Asking a file for SFGAO_FOLDER gives 0 and
        // S_FALSE; asking for nothing gives S_OK.
        return *attributes == asked ? S_OK : S_FALSE;
    }

    HRESULT GetFileTime(REFPROPERTYKEY key, FILETIME* time) override
    {
        if (key != PKEY_DateModified) {
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        }
        *time = m_file.data.ftLastWriteTime;
        return S_OK;
    }

private:
    // The one step in which the Computer folder differs from a folder on disk; BindToChildren
    // calls it for both.
    virtual HRESULT ListChildren(FileListing& children) const
    {
        return ListFileObjects(m_file.path, children);
    }

    void* FindInterface(const IID& iid) override
    {
        // IShellItem2 extends IShellItem, so one pointer serves both. The base class is given only
        // the derived interface to look for.
        return CComObject::FindInterface(iid == IID_IShellItem ? IID_IShellItem2 : iid);
    }

    // Defined after CShellItemEnumerator, because the two classes create each other.
    HRESULT BindToChildren(REFIID iid, void** object) const;

    HRESULT BindToStream(IBindCtx* context, REFIID iid, void** object) const
    {
        // This mode holds when there is no context to ask.
        BIND_OPTS options{sizeof options, 0, STGM_READ, 0};
        if (context) {
            context->GetBindOptions(&options);
        }
        return WantsToWrite(options.grfMode)
                   ? STG_E_ACCESSDENIED
                   : MakeFileReader(m_file.path)->QueryInterface(iid, object);
    }

    FileObject m_file;
};

class CComputerFolder final : public CShellItem {
public:
    CComputerFolder()
        : CShellItem({L"Computer", L"::Computer", {FILE_ATTRIBUTE_DIRECTORY, {}, {}, {}, 0, 0}})
    {}

private:
    HRESULT ListChildren(FileListing& children) const override
    {
        children.objects = ListComputerFolder();
        return S_OK;
    }
};

class CShellItemEnumerator final : public CComObject<IEnumShellItems> {
public:
    explicit CShellItemEnumerator(FileListing listing) : m_listing(std::move(listing)) {}

    HRESULT Next(ULONG count, IShellItem** items, ULONG* fetched) override
    {
        // Each object is moved out of the listing into its item, so the enumerator can hand it out
        // only once.
        return m_listing.TakeBatch(count, items, *fetched, [](FileObject& file) {
            return MakeCom<CShellItem>(std::move(file));
        });
    }

private:
    FileListing m_listing;
};

HRESULT CShellItem::BindToChildren(REFIID iid, void** object) const
{
    FileListing children;
    const HRESULT hr = ListChildren(children);
    // The new object's first reference goes with the temporary pointer. QueryInterface adds the
    // caller's own, and if it fails the enumerator is freed here.
    return FAILED(hr)
               ? hr
               : MakeCom<CShellItemEnumerator>(std::move(children))->QueryInterface(iid, object);
}

}  // namespace
}  // namespace pathmoor::posix

using namespace pathmoor;
using namespace pathmoor::posix;

HRESULT CreateBindCtx(DWORD /*reserved*/, IBindCtx** context)
{
    return ComBoundary([&] {
        *context = MakeCom<CBindContext>().Detach();
        return S_OK;
    });
}

// The context is ignored, so its options matter only when the item is bound to a stream. `item` is
// null after any failure, as it is cleared first.
HRESULT SHCreateItemFromParsingName(PCWSTR path, IBindCtx* /*context*/, REFIID iid, void** item)
{
    *item = nullptr;
    return ComBoundary([&] {
        FileObject file;
        const HRESULT hr = FindFileObject(path, file);
        return FAILED(hr) ? hr : MakeCom<CShellItem>(std::move(file))->QueryInterface(iid, item);
    });
}

HRESULT SHGetKnownFolderItem(REFGUID folder, KNOWN_FOLDER_FLAG /*flags*/, HANDLE /*user*/,
                             REFIID iid, void** item)
{
    *item = nullptr;
    if (folder != FOLDERID_ComputerFolder) {
        return E_INVALIDARG;
    }
    return ComBoundary([&] { return MakeCom<CComputerFolder>()->QueryInterface(iid, item); });
}
