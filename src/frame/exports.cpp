/*
 * Gives the host plain functions that make the library's objects and hand them out through their
 * interfaces, plus two that deal with deleting files.
 */
#include "pathmoor/exports.h"

#include <boost/make_shared.hpp>

#include "common/delete_file_list.h"
#include "common/delete_file_mgr.h"
#include "common/deletion.h"
#include "containers/item_token_list.h"
#include "containers/moniker.h"
#include "frame/container_factory.h"
#include "frame/lib_data.h"

namespace PATHMOORLIB {

using namespace pathmoor;

Ptr<IContainerFactory> CreateContainerFactory()
{
    // Has a cache of its own, apart from the one behind CPathmoorLibData.
    return boost::make_shared<CContainerFactory>();
}

HRESULT CreateDeleteFileList(Ptr<IDeleteFileList>& list)
{
    list = boost::make_shared<CDeleteFileList>();
    return S_OK;
}

HRESULT CreateDeleteFileMgr(Ptr<IDeleteFileMgr>& manager)
{
    manager = boost::make_shared<CDeleteFileMgr>();
    // `manager` is set before the queue is turned on, so the caller holds an object even when this
    // returns a failure.
    return manager->EnableQueue();
}

Ptr<IItemTokenList> CreateItemTokenList()
{
    return boost::make_shared<CItemTokenList>();
}

Ptr<MONIKER_IFC::IMoniker> CreateMoniker()
{
    return boost::make_shared<CMoniker>();
}

HRESULT DeleteFileWait(const std::wstring& path, DWORD milliseconds)
{
    // Running out of time is reported as kFileStillExists.
    return WaitForDeletion(path, Milliseconds(milliseconds)) ? S_OK : Result::kFileStillExists;
}

HRESULT DeleteTempFile(const std::wstring& path)
{
    return RequestTempFileDeletion(path);
}

HRESULT InitPathmoorData(Ptr<IPathmoorLibData>& library)
{
    library = boost::make_shared<CPathmoorLibData>();
    return S_OK;
}

}  // namespace PATHMOORLIB
